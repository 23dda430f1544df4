// Start-up: provisioning of the data folder, the automatic administrator
// log-in, the main window's caption, menu bar, bars and panes, and closing.

#include <span>

#include "platform/base/resource.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/system_colors.h"
#include "platform/wnd/core/client_dc.h"
#include "platform/wnd/core/input_seam.h"
#include "platform/wnd/core/keyboard.h"
#include "resources/calvorn_ids.h"
#include "shell/dialog_helpers.h"
#include "shell/screen_table.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/template_store.h"
#include "tests/support/icon_check.h"
#include "tests/support/pixels.h"

namespace {

// Pairs a data-folder path with the id of the "MDB" resource that MadeFromTemplate compares the
// written file against.
struct ProvisionedFile {
    const char* path;
    UINT templateId;
};

// The provisioning test walks these four stores in order. Later tests repeat the ids 152 and 150
// as literals, so a changed id here must also change there.
constexpr ProvisionedFile kProvisioned[] = {
    { kManagerDatabase, 152 },
    { kScaleSettingsDatabase, 208 },
    { kReservationDatabase, 220 },
    { kSampleDatabaseNt, 150 },
};

// The frame's client area drawn with all its visible children.
class FrameShot : public Snapshot {
public:
    // The pixels are captured when the object is built. Any window change made afterwards needs a
    // new FrameShot, which is why the log-in button test shows the button before taking its shot.
    explicit FrameShot(CWnd* frame)
        : Snapshot(*frame, Scope::WithChildren)
        , m_frame(frame)
    { }

    // The window's rectangle in frame client coordinates.
    CRect ToFrame(const CWnd& window) const
    {
        // GetWindowRect gives screen coordinates. Converting them through the frame's
        // ScreenToClient makes the result index the same pixels as At and CountOther on this shot.
        CRect rect;
        window.GetWindowRect(&rect);
        m_frame->ScreenToClient(&rect);
        return rect;
    }

private:
    // Not owned. The frame must outlive the shot.
    CWnd* m_frame;
};

// A child's rectangle in its pane's client coordinates.
CRect RectInPane(CWnd* pane, const CWnd& child)
{
    // This is the same conversion as ToFrame, but relative to the pane. It lets layout checks
    // compare against fixed pane coordinates such as (10, 100).
    CRect rect;
    child.GetWindowRect(&rect);
    pane->ScreenToClient(&rect);
    return rect;
}

} // namespace

// Each file must exist, and MadeFromTemplate must accept it. That means its first 16 bytes differ
// from the template's and it holds the same table names. Start-up must also show no message box at
// all.
TEST_F(ShellTest, ProvisioningWritesEachDatabaseFromItsTemplate)
{
    ASSERT_TRUE(StartUp());
    for (const ProvisionedFile& file : kProvisioned) {
        SCOPED_TRACE(file.path);
        const std::string native = m_root.Native(file.path);
        ASSERT_TRUE(TempDataRoot::Exists(native));
        EXPECT_TRUE(MadeFromTemplate(native, file.templateId));
    }
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

// The files are written before StartUp, so provisioning meets them. A zero-length file is treated
// as absent and rewritten. A file with content stays byte for byte.
TEST_F(ShellTest, ProvisioningReplacesAnEmptyFileAndKeepsOneWithContent)
{
    TempDataRoot::WriteAll(m_root.Native(kManagerDatabase), "");
    TempDataRoot::WriteAll(m_root.Native(kReservationDatabase), "kept as it is");
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(MadeFromTemplate(m_root.Native(kManagerDatabase), 152));
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native(kReservationDatabase)), "kept as it is");
}

// The first app is shut down and destroyed before a new one is made, so the second StartUp runs on
// a fresh object. Asserting that std::remove returned 0 makes sure the sample really was gone.
TEST_F(ShellTest, DeletedSampleDatabaseIsWrittenAgainAtTheNextStart)
{
    ASSERT_TRUE(StartUp());
    ShutDown();
    const std::string sample = m_root.Native(kSampleDatabaseNt);
    ASSERT_EQ(std::remove(sample.c_str()), 0);
    m_app.reset();
    m_app = std::make_unique<CCalvornApp>();
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(MadeFromTemplate(sample, 150));
}

// No item database is opened by start-up. That is why the tree is empty and the item path is blank
// even though the administrator flags are set.
TEST_F(ShellTest, AdministratorIsLoggedInWithoutQueryOrHint)
{
    ASSERT_TRUE(StartUp());
    CCalvornView* pane = LeftPane();
    EXPECT_EQ(pane->UserId(), "vexo");
    EXPECT_EQ(pane->IsLoggedIn(), 1);
    EXPECT_EQ(pane->IsAdministrator(), 1);
    EXPECT_EQ(CaptionPanel().GetCaption(), "vexo");
    EXPECT_EQ(CaptionPanel().GetTipText(), "vexo");
    EXPECT_FALSE(LoginButton().GetStyle() & WS_VISIBLE);
    EXPECT_EQ(WorkScreen()->m_flag, 1);
    EXPECT_EQ(CategoryTree().GetCount(), 0u);
    EXPECT_TRUE(pane->ItemDatabasePath().IsEmpty());
    // The only hint of the start-up is the framework's initial update (0).
    for (const HintRecord& record : WorkScreen()->m_hints)
        EXPECT_EQ(record.hint, 0);
}

// The menu is compared by position with MF_BYPOSITION, so both the order and the count of five
// top-level entries are fixed.
TEST_F(ShellTest, MainWindowHasTheCautionCaptionAndTrimmedMenu)
{
    ASSERT_TRUE(StartUp());
    CString caption;
    Frame()->GetWindowText(caption);
    EXPECT_EQ(caption, "Management Program (Caution) '(single  quotation marks)  Don't Use");
    CMenu* menu = Frame()->GetMenu();
    ASSERT_NE(menu, nullptr);
    const char* expected[] = { "File(&F)", "Item_Option", "Communication Setup", "View(&V)", "Help(&H)" };
    ASSERT_EQ(menu->GetMenuItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_EQ(text, expected[i]);
    }
    // The commands of the removed menus still exist: the server ones are
    // disabled, the user-information change follows the log-in.
    EXPECT_TRUE(Frame()->OnCmdMsg(ID_USER_INFO_CHANGE, CN_COMMAND, nullptr, &caption));
}

// The upper pane's height is 900 clamped to the right view's client height. Splitter row 0 must
// report that same height as its current size.
TEST_F(ShellTest, PanesHaveTheirSizesAndTheSplitterBorderIsHidden)
{
    ASSERT_TRUE(StartUp());
    CRect left;
    LeftPane()->GetClientRect(&left);
    EXPECT_EQ(left.Width(), 200);
    CRightCotainerView* right = Frame()->GetRightContainerView();
    ASSERT_NE(right, nullptr);
    CRect rightClient;
    right->GetClientRect(&rightClient);
    CRect upper;
    WorkScreen()->GetClientRect(&upper);
    EXPECT_EQ(upper.Height(), std::min(900, rightClient.Height()));
    EXPECT_EQ(upper.Width(), rightClient.Width());
    int current = 0;
    int minimum = 0;
    right->m_wndSplitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, upper.Height());
    // The splitter reaches one 3-D edge past the view on every side.
    CRect splitter;
    right->m_wndSplitter.GetWindowRect(&splitter);
    right->ScreenToClient(&splitter);
    EXPECT_EQ(splitter, CRect(-2, -2, rightClient.right + 2, rightClient.bottom + 2));
    // ... also after the view changes size.
    right->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 500));
    right->m_wndSplitter.GetWindowRect(&splitter);
    right->ScreenToClient(&splitter);
    EXPECT_EQ(splitter.Size(), CSize(304, 504));
    EXPECT_EQ(splitter.TopLeft(), CPoint(-2, -2));
}

// No separate layout call is made, so SetRowHeight must resize the work screen at once. Row 0 then
// has a client height of exactly 40.
TEST_F(ShellTest, SetRowHeightGivesTheScreenToOnePane)
{
    ASSERT_TRUE(StartUp());
    CRightCotainerView* right = Frame()->GetRightContainerView();
    right->SetRowHeight(0, 40);
    CRect upper;
    WorkScreen()->GetClientRect(&upper);
    EXPECT_EQ(upper.Height(), 40);
}

// Only positions 0, 2 and 4 of the five toolbar items are checked by id. The status bar's first
// pane text is compared exactly as stored.
TEST_F(ShellTest, FrameHasToolbarAndStatusBarWithTheirIds)
{
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(Frame()->m_wndToolBar.GetDlgCtrlID(), 0xE800);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetDlgCtrlID(), 0xE801);
    EXPECT_EQ(Frame()->m_wndToolBar.GetCount(), 5);
    EXPECT_EQ(Frame()->m_wndToolBar.GetItemID(0), 57601u);
    EXPECT_EQ(Frame()->m_wndToolBar.GetItemID(2), 32792u);
    EXPECT_EQ(Frame()->m_wndToolBar.GetItemID(4), 57664u);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetCount(), 4);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "준비");
    // Idle: open is enabled while logged in, 32792 has no handler here.
    m_app->OnIdle(0);
    EXPECT_TRUE(Frame()->m_wndToolBar.IsButtonEnabled(0));
    EXPECT_FALSE(Frame()->m_wndToolBar.IsButtonEnabled(2));
    EXPECT_TRUE(Frame()->m_wndToolBar.IsButtonEnabled(4));
}

// The shot covers the frame's client area. Every pane and bar position is translated into it with
// ToFrame before sampling.
TEST_F(ShellTest, MainWindowScreenshotShowsThePanes)
{
    ASSERT_TRUE(StartUp());
    FrameShot shot(Frame());
    ASSERT_TRUE(shot.Ok());
    const CRect pane = shot.ToFrame(*LeftPane());
    // The caption bar's face colour across the top of the left pane, with the
    // administrator's id written on it.
    EXPECT_EQ(shot.At(pane.left + 100, pane.top + 9), RGB(192, 198, 216));
    EXPECT_GT(
        shot.CountOther(RGB(192, 198, 216), CRect(pane.left, pane.top, pane.left + 60, pane.top + 18)), 10);
    // After the automatic log-in the button is hidden: its place shows the
    // pane's own background.
    const COLORREF background = shot.At(pane.left + 5, pane.top + 60);
    EXPECT_EQ(
        shot.CountOther(background, CRect(pane.left + 20, pane.top + 20, pane.left + 150, pane.top + 100)),
        0);
    // The empty tree: visible at (10, 100), reaching 10 pixels past the pane.
    CCalvornView* left = LeftPane();
    ASSERT_TRUE(CategoryTree().GetSafeHwnd());
    EXPECT_TRUE(CategoryTree().IsWindowVisible());
    CRect client;
    left->GetClientRect(&client);
    // The tree's right edge is the pane's client width plus 10, so it overhangs the pane, while
    // its bottom matches the client bottom.
    EXPECT_EQ(RectInPane(left, CategoryTree()), CRect(10, 100, client.right + 10, client.bottom));
    EXPECT_TRUE(CaptionPanel().IsWindowVisible());
    EXPECT_EQ(RectInPane(left, CaptionPanel()), CRect(0, 0, client.right, 18));
    // Toolbar and status bar are on screen with their texts and images.
    for (CWnd* bar :
        { static_cast<CWnd*>(&Frame()->m_wndToolBar), static_cast<CWnd*>(&Frame()->m_wndStatusBar) }) {
        EXPECT_TRUE(bar->IsWindowVisible());
        const CRect area = shot.ToFrame(*bar);
        EXPECT_GT(area.Height(), 10);
        // The reference colour is taken 3 pixels in from the bar's right end at mid-height, an
        // area taken as empty. More than 20 pixels of another colour across the bar count as drawn
        // text or images.
        EXPECT_GT(shot.CountOther(shot.At(area.right - 3, area.top + area.Height() / 2), area), 20);
    }
    // The image is written into the temporary data root. A failed save fails the test.
    EXPECT_TRUE(shot.Save((m_root.Root() + "/calvorn_main_window.png").c_str()));
}

// The button sits at (20, 20)–(150, 100) in the pane, so it is 80 pixels high.
TEST_F(ShellTest, LogInButtonShowsItsIconAndTextWhereItIsPlaced)
{
    ASSERT_TRUE(StartUp());
    CCalvornView* pane = LeftPane();
    CIconButton& button = LoginButton();
    ASSERT_TRUE(button.GetSafeHwnd());
    EXPECT_EQ(button.GetDlgCtrlID(), 201);
    EXPECT_EQ(RectInPane(pane, button), CRect(20, 20, 150, 100));
    EXPECT_TRUE(button.IsTransparentMode());
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, "Log-in");
    // Hidden by the automatic log-in; shown, it paints over the pane.
    button.ShowWindow(SW_SHOW);
    EXPECT_TRUE(button.IsWindowVisible());
    FrameShot shot(Frame());
    ASSERT_TRUE(shot.Ok());
    const CRect area = shot.ToFrame(button);
    // The point area.left - 15, area.top + 40 is pane (5, 60). That is the same background point
    // used in the screenshot test.
    const COLORREF background = shot.At(area.left - 15, area.top + 40);
    // The 32-pixel icon at the left edge, vertically centred; the text right of it.
    const CRect icon(area.left + 3, area.top + 24, area.left + 35, area.top + 56);
    const CRect caption(area.left + 35, area.top, area.right, area.bottom);
    EXPECT_GT(shot.CountOther(background, icon), 100);
    EXPECT_GT(shot.CountOther(background, caption), 20);
    EXPECT_TRUE(shot.Save((m_root.Root() + "/calvorn_login_button.png").c_str()));
}

// Each WM_CLOSE must produce exactly one message box. The answers are queued before sending, and
// an IDNO answer must leave the frame window alive.
TEST_F(ShellTest, ClosingAsksAndClosesOnlyOnYes)
{
    ASSERT_TRUE(StartUp());
    MessageBoxScript::PushAnswer(IDNO);
    Frame()->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Quits the application?");
    EXPECT_EQ(MessageBoxScript::Records()[0].caption, "Quit");
    // MB_TYPEMASK keeps only the button set, so icon or default-button flags in the type do not
    // affect the comparison.
    EXPECT_EQ(MessageBoxScript::Records()[0].type & MB_TYPEMASK, MB_YESNO);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(IsWindow(Frame()->GetSafeHwnd()));

    // While a transfer runs the question says so: a scale may be left empty.
    WorkScreen()->m_transfers = 1;
    MessageBoxScript::PushAnswer(IDNO);
    Frame()->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_EQ(MessageBoxScript::Count(), 2u);
    EXPECT_NE(MessageBoxScript::Records()[1].text.Find("transfer to the scales is still running"), -1);
    EXPECT_NE(MessageBoxScript::Records()[1].text.Find("Quits the application?"), -1);
    // The transfer count is set back to 0 before the final exit, so the last question is asked
    // without a running transfer.
    WorkScreen()->m_transfers = 0;

    MessageBoxScript::PushAnswer(IDYES);
    // ID_APP_EXIT is expected to go through the same close question. The third recorded box is the
    // IDYES that lets it finish and clear m_pMainWnd.
    m_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
    EXPECT_EQ(MessageBoxScript::Count(), 3u);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    // The loop ends: the quit request is waiting for it.
    EXPECT_EQ(AfxRunMessageLoop(), 0);
}

// ID_FILE_SAVE has no command handler. Ctrl+S must be swallowed by PreTranslateMessage without
// opening any message box or file dialog.
TEST_F(ShellTest, CtrlSHasNoEffect)
{
    ASSERT_TRUE(StartUp());
    int query = 0;
    EXPECT_FALSE(Frame()->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, &query));
    SetKeyStateOverride(VK_CONTROL, TRUE);
    MSG msg;
    msg.hwnd = LeftPane()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = 'S';
    const BOOL eaten = Frame()->PreTranslateMessage(&msg);
    // The Ctrl override is cleared straight after the call, before any assertion. That way a
    // failing expectation cannot leave Ctrl held down for later tests.
    ClearKeyStateOverrides();
    EXPECT_TRUE(eaten);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    EXPECT_TRUE(FileDialogScript::Records().empty());
}

TEST_F(ShellTest, AboutBoxShowsTheVersion)
{
    ASSERT_TRUE(StartUp());
    CString version;
    CRect needed;
    CRect shown;
    bool okIcon = false;
    // The callback runs while the modal dialog is up and captures by reference. All values are
    // read out before IDOK ends the dialog, and that IDOK is recorded as its result.
    ModalDialogScript::Push([&](CDialog& dialog) {
        dialog.GetDlgItemText(IDC_ABOUT_VERSION, version);
        // The whole line fits the static, wrapped as it is drawn.
        CWnd* label = dialog.GetDlgItem(IDC_ABOUT_VERSION);
        label->GetClientRect(&shown);
        CClientDC dc(label);
        // The control's own WM_GETFONT font is selected, so the measurement uses the font the
        // static draws with. The old object is restored before the DC goes away.
        const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(label->SendMessage(WM_GETFONT)));
        needed = CRect(0, 0, shown.Width(), 0);
        // The width is fixed to the static's width and the height starts at 0. DT_CALCRECT with
        // DT_WORDBREAK then returns the wrapped height, which must fit in the shown height.
        dc.DrawText(version, &needed, DT_CALCRECT | DT_WORDBREAK);
        dc.SelectObject(old);
        okIcon = ShowsIcon(dialog, IDOK, kOkIcon);
        AfxClickDlgButton(dialog, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    ASSERT_EQ(ModalDialogScript::Records().size(), 1u);
    EXPECT_EQ(ModalDialogScript::Records()[0].templateId, 100u);
    EXPECT_EQ(ModalDialogScript::Records()[0].result, IDOK);
    EXPECT_EQ(version, "Management Program Version F1.6.5.1 C");
    EXPECT_GT(needed.Height(), 0);
    EXPECT_LE(needed.Height(), shown.Height());
    EXPECT_LE(needed.Width(), shown.Width());
    EXPECT_TRUE(okIcon);
}

// After five additions only the four newest remain, newest first, so "a.mdb" is the one dropped.
TEST_F(ShellTest, TheRecentFileListKeepsTheLastFour)
{
    ASSERT_TRUE(StartUp());
    for (const char* path : { "a.mdb", "b.mdb", "c.mdb", "d.mdb", "e.mdb" })
        m_app->AddToRecentFileList(path);
    EXPECT_EQ(m_app->GetRecentFiles(), (std::vector<CString> { "e.mdb", "d.mdb", "c.mdb", "b.mdb" }));
}

// Each screen's hint must map back to that very table entry. Hint 0 and size + 1 must find no
// screen.
TEST(ScreenTable, EachHintFindsItsOwnScreen)
{
    for (const ScreenInfo& info : AllScreens())
        EXPECT_EQ(FindScreen(HintOf(info.screen)), &info) << HintOf(info.screen);
    EXPECT_EQ(FindScreen(0), nullptr);
    EXPECT_EQ(FindScreen(static_cast<LPARAM>(AllScreens().size()) + 1), nullptr);
}
