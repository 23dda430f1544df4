// Dialog data exchange, the dialog's Tab key, the modal and file dialog test
// seams, and the application's ini profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/base/resource_script.h"
#include "platform/wnd/controls/button.h"
#include "platform/wnd/core/keyboard.h"
#include "platform/wnd/dialogs/dialog.h"
#include "platform/wnd/dialogs/filedialog.h"
#include "platform/wnd/dialogs/modal_script.h"
#include "platform/wnd/docview/winapp.h"
#include "tests/support/store_fault.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/ui_pump.h"

namespace {

// Resource id of the dialog template registered below; DataDlg passes it to CDialog.
constexpr UINT kDataTemplate = 9501;

void AddDataTemplate()
{
    // The function-local static runs the registration once per process, however many times SetUp
    // calls this.
    static const bool added = [] {
        std::vector<ResourceScriptError> errors;
        // 1002 is disabled, 1005 and 1006 lack WS_TABSTOP, and WS_GROUP on 1006 starts a new
        // group, so only 1004 and 1005 make up the group DDX_Radio reads.
        const BOOL ok = AfxAddResourceScript(R"(
DIALOG 9501 0 0 200 120
  CAPTION "Data"
  FONT 8 "MS Sans Serif"
  CONTROL 1000 EDIT "" 4 4 100 12 WS_BORDER | WS_TABSTOP
  CONTROL 1001 EDIT "" 4 20 100 12 ES_PASSWORD | WS_BORDER | WS_TABSTOP
  CONTROL 1002 EDIT "" 4 36 100 12 WS_BORDER | WS_TABSTOP | WS_DISABLED
  CONTROL 1003 BUTTON "Check" 4 52 60 12 BS_AUTOCHECKBOX | WS_TABSTOP
  CONTROL 1004 BUTTON "A" 4 68 60 12 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
  CONTROL 1005 BUTTON "B" 4 84 60 12 BS_AUTORADIOBUTTON
  CONTROL 1006 BUTTON "Other" 70 84 60 12 BS_AUTORADIOBUTTON | WS_GROUP
  CONTROL IDOK BUTTON "OK" 140 4 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
END
)",
            "wnd_dialog_data_test", &errors);
        EXPECT_TRUE(ok) << (errors.empty() ? "" : errors.front().message.GetString());
        return ok;
    }();
    (void)added;
}

class DataDlg : public CDialog {
public:
    DataDlg()
        : CDialog(kDataTemplate)
    { }
    // Runs both ways: when the dialog opens, the fields fill the controls; on OK the controls are
    // parsed back, and a value that fails to parse leaves its field unchanged and keeps the dialog
    // open.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 1000, text);
        // number goes through the password edit 1001 as an int.
        DDX_Text(dx, 1001, number);
        DDX_Check(dx, 1003, check);
        // radio is the index within the group that starts at 1004, so its initial 1 checks 1005.
        DDX_Radio(dx, 1004, radio);
    }
    CString text = "hello";
    int number = 42;
    int check = 1;
    int radio = 1;
};

class ScriptedDialogTest : public testing::Test {
protected:
    // Enable and Reset before each test, so DoModal runs queued actions instead of waiting and
    // sees nothing left from earlier tests; TearDown resets again before disabling.
    void SetUp() override
    {
        AddDataTemplate();
        ModalDialogScript::Enable();
        ModalDialogScript::Reset();
    }
    void TearDown() override
    {
        ModalDialogScript::Reset();
        ModalDialogScript::Disable();
    }
    // Captures message boxes for the test's lifetime; they are read through MessageBoxScript.
    ScopedMessageBoxScript m_boxes;
};

} // namespace

TEST_F(ScriptedDialogTest, DataExchangeFillsControlsAndReadsThemBack)
{
    DataDlg dialog;
    ModalDialogScript::Push([](CDialog& d) {
        CString text;
        d.GetDlgItemText(1000, text);
        EXPECT_EQ(text, "hello");
        d.GetDlgItemText(1001, text);
        EXPECT_EQ(text, "42");
        EXPECT_EQ(d.GetDlgItem(1003)->SendMessage(BM_GETCHECK), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItem(1005)->SendMessage(BM_GETCHECK), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItem(1006)->SendMessage(BM_GETCHECK), BST_UNCHECKED);
        d.SetDlgItemText(1000, "typed");
        // Leading and trailing spaces are accepted, giving -7.
        d.SetDlgItemText(1001, " -7 ");
        d.GetDlgItem(1003)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        d.GetDlgItem(1005)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        // Checking 1004 after clearing 1005 makes the radio index 0.
        d.GetDlgItem(1004)->SendMessage(BM_SETCHECK, BST_CHECKED);
        AfxClickDlgButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.text, "typed");
    EXPECT_EQ(dialog.number, -7);
    EXPECT_EQ(dialog.check, 0);
    EXPECT_EQ(dialog.radio, 0);
}

TEST_F(ScriptedDialogTest, NonNumberIsRefusedAndTheDialogStaysOpen)
{
    DataDlg dialog;
    ModalDialogScript::Push([](CDialog& d) {
        d.SetDlgItemText(1001, "12x");
        AfxClickDlgButton(d, IDOK);
    });
    // The OK click is refused; the script has no more actions, so the dialog ends with IDCANCEL,
    // one record marked leftOpen and one message box.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(ModalDialogScript::Records().size(), 1u);
    EXPECT_TRUE(ModalDialogScript::Records()[0].leftOpen);
    EXPECT_EQ(ModalDialogScript::Records()[0].templateId, kDataTemplate);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Please enter an integer.");
    EXPECT_EQ(dialog.number, 42);
}

TEST_F(ScriptedDialogTest, WithoutAnActionTheDialogIsCancelled)
{
    DataDlg dialog;
    // With no action queued, DoModal returns IDCANCEL yet still records the dialog.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ModalDialogScript::Records().size(), 1u);
}

TEST_F(ScriptedDialogTest, TabMovesAlongTheTabStopsSkippingDisabledOnes)
{
    DataDlg dialog;
    std::vector<int> focus;
    ModalDialogScript::Push([&](CDialog& d) {
        // Tab at the focus, and where the focus went.
        const auto tab = [&] {
            MSG msg;
            msg.hwnd = CWnd::GetFocus()->GetSafeHwnd();
            msg.message = WM_KEYDOWN;
            msg.wParam = VK_TAB;
            // PreTranslateMessage must handle the Tab itself and return TRUE.
            EXPECT_TRUE(d.PreTranslateMessage(&msg));
            focus.push_back(CWnd::GetFocus()->GetDlgCtrlID());
        };
        d.GetDlgItem(1000)->SetFocus();
        // From 1000, four Tabs visit 1001, 1003 (1002 is disabled), 1004, then IDOK (1005 and 1006
        // have no tab stop).
        for (int i = 0; i < 4; ++i)
            tab();
        // With Shift held, Tab goes back from IDOK to 1004; the override is cleared before
        // cancelling so it cannot carry into later tests.
        SetKeyStateOverride(VK_SHIFT, TRUE);
        tab();
        ClearKeyStateOverrides();
        AfxClickDlgButton(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(focus, (std::vector<int> { 1001, 1003, 1004, IDOK, 1004 }));
}

TEST(WndFileDialog, ScriptAnswersAndRecords)
{
    FileDialogScript::Enable();
    FileDialogScript::Reset();
    // Queues the path the next file dialog returns as if the user had chosen it.
    FileDialogScript::PushPath("/tmp/store/items.mdb");
    CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "mdb File(*.mdb)|*.mdb||");
    open.m_ofn.lpstrTitle = "ItemDB File Open";
    EXPECT_EQ(open.DoModal(), IDOK);
    // The path splits into file name, title without extension, and extension without its dot.
    EXPECT_EQ(open.GetPathName(), "/tmp/store/items.mdb");
    EXPECT_EQ(open.GetFileName(), "items.mdb");
    EXPECT_EQ(open.GetFileTitle(), "items");
    EXPECT_EQ(open.GetFileExt(), "mdb");
    CFileDialog save(FALSE);
    EXPECT_EQ(save.DoModal(), IDCANCEL); // nothing queued
    const std::vector<FileDialogRecord> records = FileDialogScript::Records();
    // Both calls are recorded, the cancelled one too, each with its open flag, title and flags.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].open);
    EXPECT_EQ(records[0].title, "ItemDB File Open");
    EXPECT_EQ(records[0].flags, OFN_HIDEREADONLY);
    EXPECT_FALSE(records[1].open);
    FileDialogScript::Reset();
    FileDialogScript::Disable();
}

TEST(WndProfile, ValuesAndRecentFilesLiveInAnIniFile)
{
    TempDataRoot root;
    {
        CWinApp app("Profiled");
        // Before SetRegistryKey there is no profile to write to, so the write fails.
        EXPECT_FALSE(app.WriteProfileString("Settings", "Key", "value")); // no key yet
        app.SetRegistryKey("Store Program");
        // Keeps at most two recent files.
        app.LoadStdProfileSettings(2);
        EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "한글 값"));
        EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", 12));
        app.AddToRecentFileList("/a.mdb");
        app.AddToRecentFileList("/b.mdb");
        app.AddToRecentFileList("/c.mdb");
        app.AddToRecentFileList("/B.mdb");
        // After four additions with a limit of two, the newest two remain, newest first.
        EXPECT_EQ(app.GetRecentFiles(), (std::vector<CString> { "/B.mdb", "/c.mdb" }));
        const std::string ini = TempDataRoot::ReadAll(app.GetProfilePath().GetString());
        // The ini file uses CRLF line ends.
        EXPECT_NE(ini.find("[Settings]\r\n"), std::string::npos);
        EXPECT_NE(ini.find("Count=12\r\n"), std::string::npos);
    }
    // A new app with the same name and key reads the same ini file; the larger limit of 4 still
    // shows only the two stored entries.
    CWinApp again("Profiled");
    again.SetRegistryKey("Store Program");
    again.LoadStdProfileSettings(4);
    // The lowercase section and key still find the value, so lookups ignore case.
    EXPECT_EQ(again.GetProfileString("settings", "name"), "한글 값");
    EXPECT_EQ(again.GetProfileInt("Settings", "Count", 0), 12u);
    // A missing key yields the given default.
    EXPECT_EQ(again.GetProfileInt("Settings", "Missing", 5), 5u);
    EXPECT_EQ(again.GetRecentFiles(), (std::vector<CString> { "/B.mdb", "/c.mdb" }));
}

// A profile write killed midway (the file size limit ends the child) keeps
// every old value; the next write removes the temporary it left.
TEST(WndProfile, AWriteKilledMidwayKeepsTheOldValues)
{
    TempDataRoot root;
    CWinApp app("Profiled");
    app.SetRegistryKey("Store Program");
    ASSERT_TRUE(app.WriteProfileString("Settings", "Note", "short"));
    ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "old"));
    // A 64 KiB value, far beyond the 4096-byte limit the child is given.
    const std::string big(1 << 16, 'x');
    const pid_t child
        = RunKilledMidWrite([&] { (void)app.WriteProfileString("Settings", "Note", big.c_str()); }, 4096);
    ASSERT_NE(child, 0);
    EXPECT_EQ(app.GetProfileString("Settings", "Note"), "short");
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), "old");
    // This write must succeed and remove the temporary the killed child left.
    ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "new"));
    const std::filesystem::path folder
        = std::filesystem::path(app.GetProfilePath().GetString()).parent_path();
    // Only the ini file remains in its folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}
