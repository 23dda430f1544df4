/*
 * Runs the communication settings dialog: it shows and edits the transport mode, the COM port and
 * the chosen scales held in the owner view's CCommSettings, and writes them to the settings file
 * on Ok. SetOwnerView hooks in the owner and registers a listener that reruns ShowSettings when
 * the settings report a change, so the control handlers change only the settings and leave the
 * redraw to that path. Open keeps a snapshot of the choice. Cancel hides the dialog and restores
 * that snapshot. Ok saves what the controls show and then hides, but stays open when saving fails.
 */
#include "serial/comm_setup_dlg.h"

#include "platform/base/file_system.h"
#include "protocol/data_kinds.h"
#include "transfer/scale_register_host.h"

namespace {

// Listed parent first because CreateDirectory makes one level only, so each folder's parent must
// already exist when it is created.
constexpr const char* kSettingsFolders[]
    = { "C:\\Windows", "C:\\Windows\\system", "C:\\Windows\\system\\Manager" };

// Shows lines in list; a list that shows them already keeps its selection.
void ShowLines(CListBox& list, const std::vector<CString>& lines)
{
    // With no window yet (before creation, or after destruction) there is nothing to show.
    if (!list.GetSafeHwnd())
        return;
    // The count and then each line are compared, and only a difference rebuilds the list. Example:
    // a list showing "A","B" given {"A","B"} keeps its selection; given {"A"} it is emptied and
    // refilled, and the selection is lost.
    bool same = list.GetCount() == static_cast<int>(lines.size());
    CString text;
    for (int i = 0; same && i < list.GetCount(); ++i) {
        list.GetText(i, text);
        same = text == lines[static_cast<std::size_t>(i)];
    }
    if (same)
        return;
    list.ResetContent();
    for (const CString& line : lines)
        list.AddString(line);
}

} // namespace

CCommSetupDlg::CCommSetupDlg(CWnd* parent)
    : CDialog(IDD_COMM_SETUP, parent)
{ }

// The listener captures this, so it is removed before the dialog goes; otherwise a later settings
// change would call into a destroyed dialog.
CCommSetupDlg::~CCommSetupDlg()
{
    if (m_pOwner)
        m_pOwner->GetCommSettings().SetListener(nullptr);
}

const MessageMap* CCommSetupDlg::GetMessageMap() const
{
    // Built once, on the first call. The two list double-clicks reuse the Select and Remove
    // handlers.
    static const MessageMap kMap(CDialog::GetMessageMap(),
        {
            OnCommandMsg<&CCommSetupDlg::OnOK>(IDOK),
            OnCommandMsg<&CCommSetupDlg::OnCancel>(IDCANCEL),
            OnControl<&CCommSetupDlg::OnModeChange>(CBN_SELCHANGE, IDC_COMM_MODE),
            OnControl<&CCommSetupDlg::OnPortChange>(CBN_SELCHANGE, IDC_COMM_PORT),
            OnCommandMsg<&CCommSetupDlg::OnSelect>(IDC_COMM_SELECT),
            OnControl<&CCommSetupDlg::OnSelect>(LBN_DBLCLK, IDC_COMM_ALL_LIST),
            OnCommandMsg<&CCommSetupDlg::OnRemove>(IDC_COMM_REMOVE),
            OnControl<&CCommSetupDlg::OnRemove>(LBN_DBLCLK, IDC_COMM_CHOSEN_LIST),
            OnCommandMsg<&CCommSetupDlg::OnAllSelect>(IDC_COMM_ALL_SELECT),
        });
    return &kMap;
}

void CCommSetupDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_COMM_MODE, m_modeBox);
    DDX_Control(dx, IDC_COMM_PORT, m_portBox);
    DDX_Control(dx, IDC_COMM_ALL_LIST, m_allList);
    DDX_Control(dx, IDC_COMM_CHOSEN_LIST, m_chosenList);
    DDX_Control(dx, IDC_COMM_ALL_SELECT, m_allSelect);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDC_COMM_SELECT, m_selectButton);
    DDX_Control(dx, IDC_COMM_REMOVE, m_removeButton);
}

BOOL CCommSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText("Communication Dialog");
    m_modeBox.AddString("Ethernet");
    m_modeBox.AddString("Serial");
    // Entry i shows "COM i+1". The entry index is the 0-based port the settings keep, so entry 0
    // is COM 1.
    for (int port = 1; port <= 8; ++port)
        m_portBox.AddString(CString::Formatted("COM %d", port));
    const std::tuple<CIconButton*, UINT, const char*> buttons[] = { { &m_okButton, 163, "Ok" },
        { &m_selectButton, 170, "Select" }, { &m_removeButton, 171, "Remove" } };
    for (const auto& [button, icon, tip] : buttons)
        DressIconButton(*button, static_cast<int>(icon), tip);
    m_allSelect.SetWindowText("All Select");
    // The controls exist only from here on, so the owner's settings are shown here as well as in
    // SetOwnerView.
    ShowSettings();
    return TRUE;
}

void CCommSetupDlg::SetOwnerView(CScaleRegisterHost* owner)
{
    // The previous owner's listener is cleared first, so only the current owner's settings call
    // back into this dialog.
    if (m_pOwner)
        m_pOwner->GetCommSettings().SetListener(nullptr);
    m_pOwner = owner;
    if (m_pOwner)
        m_pOwner->GetCommSettings().SetListener([this] { ShowSettings(); });
    ShowSettings();
}

void CCommSetupDlg::ShowSettings()
{
    // Needs both an owner and a window, so a call from SetOwnerView before the dialog is created
    // does nothing.
    if (!m_pOwner || !GetSafeHwnd())
        return;
    const CCommSettings& settings = m_pOwner->GetCommSettings();
    const int modeEntry = EntryOfTransport(settings.GetMode());
    // A selection is set only when it differs, so a redraw leaves controls that are already right
    // untouched.
    if (m_modeBox.GetSafeHwnd() && m_modeBox.GetCurSel() != modeEntry)
        m_modeBox.SetCurSel(modeEntry);
    if (m_portBox.GetSafeHwnd() && m_portBox.GetCurSel() != settings.GetPort())
        m_portBox.SetCurSel(settings.GetPort());
    ShowLines(m_allList, settings.GetRegistered());
    ShowLines(m_chosenList, settings.GetChosen());
}

void CCommSetupDlg::OnModeChange()
{
    if (!m_pOwner)
        return;
    const int index = m_modeBox.GetCurSel();
    CCommSettings& settings = m_pOwner->GetCommSettings();
    // The mode in force chosen again: its scales and the choice stay.
    if (index >= 0 && settings.GetMode() == TransportOfEntry(index))
        return;
    // Another mode, or no selection, drops the registered and chosen scales and the All Select
    // tick before the mode switches. The host window is then told 1 for entry 0 (the first added,
    // "Ethernet") and 2 for anything else.
    settings.ClearRegistered();
    settings.ClearChosen();
    settings.SelectMode(TransportOfEntry(index));
    if (m_allSelect.GetSafeHwnd())
        m_allSelect.SetCheck(0);
    // The work screen holds its update lock while the reload runs.
    m_pOwner->GetHostWindow()->SendMessage(WM_COMMMODE_CHANGED, index == 0 ? 1 : 2, 0);
}

void CCommSetupDlg::OnPortChange()
{
    const int index = m_portBox.GetCurSel();
    if (index < 0)
        return;
    // m_nComPort is kept 1-based (entry 2 gives 3) and is set even without an owner. The settings
    // take the 0-based entry and the owner the 1-based number.
    m_nComPort = index + 1;
    if (!m_pOwner)
        return;
    m_pOwner->GetCommSettings().SelectPort(index);
    m_pOwner->SetComPort(m_nComPort);
}

void CCommSetupDlg::OnSelect()
{
    CString line;
    // Nothing is added without an owner, or when the picker offers no candidate.
    if (m_pOwner && m_picker.GetCandidate(line))
        m_pOwner->GetCommSettings().AddChosen(line);
}

void CCommSetupDlg::OnRemove()
{
    const int index = m_chosenList.GetCurSel();
    if (!m_pOwner || index < 0)
        return;
    m_pOwner->GetCommSettings().RemoveChosen(index);
}

void CCommSetupDlg::OnAllSelect()
{
    if (!m_pOwner)
        return;
    CCommSettings& settings = m_pOwner->GetCommSettings();
    // When ticked, every registered scale becomes chosen; when unticked, the choice is emptied.
    settings.SetChosen(m_allSelect.GetCheck() ? settings.GetRegistered() : std::vector<CString>());
}

void CCommSetupDlg::OnOK()
{
    // With the screen's kind ScaleRootInfo only one scale may be chosen. After the message the
    // dialog is shown again without activation, and nothing is saved.
    if (KindOfScreenWord(m_strMode.View()) == DataKind::ScaleRootInfo && m_chosenList.GetCount() >= 2) {
        MessageBox("One Select Scale(Scale info2)");
        ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    // Not saved: the dialog stays with the choice, which Ok can save later.
    CString error;
    if (!WriteCommFile(&error)) {
        MessageBox(CString::Formatted("The communication settings were not saved.\n%s", error), nullptr,
            MB_OK | MB_ICONSTOP);
        return;
    }
    // Hidden, not destroyed, so Open can show it again with its state.
    ShowWindow(SW_HIDE);
}

void CCommSetupDlg::OnCancel()
{
    // Puts back, in the settings and in the owner, whatever was changed since Open.
    ShowWindow(SW_HIDE);
    RestoreOpenedChoice();
}

void CCommSetupDlg::Open()
{
    // The snapshot is taken only while the dialog is hidden, so reopening a visible dialog keeps
    // the choice that Cancel returns to.
    if (m_pOwner && !IsWindowVisible())
        m_opened = m_pOwner->GetCommSettings().GetChoice();
    ShowSettings();
    ShowWindow(SW_SHOW);
}

void CCommSetupDlg::RestoreOpenedChoice()
{
    // Without a snapshot (Cancel before any Open with an owner) everything stays as it is.
    if (!m_pOwner || !m_opened)
        return;
    CCommSettings& settings = m_pOwner->GetCommSettings();
    const bool otherMode = settings.GetMode() != m_opened->mode;
    // The owner's port moves back only when it changed. A snapshot port of -1 gives 0, which goes
    // to the owner while m_nComPort keeps its value.
    if (settings.GetPort() != m_opened->port) {
        const int port = m_opened->port + 1; // 0 for none
        if (port > 0)
            m_nComPort = port;
        m_pOwner->SetComPort(port);
    }
    settings.SetChoice(*m_opened);
    // The host is told only when the restored mode differs and is set, using the same 1/2 code as
    // OnModeChange.
    if (otherMode && m_opened->mode)
        m_pOwner->GetHostWindow()->SendMessage(
            WM_COMMMODE_CHANGED, m_opened->mode == Transport::Ethernet ? 1 : 2, 0);
}

BOOL CCommSetupDlg::WriteCommFile(CString* error)
{
    // Built from the controls as shown, not from the settings. Example: Serial, port entry 2 and
    // chosen lines "A","B" give "Auto\nserial\ncom3\nA\nB\n". Ethernet gives
    // "Auto\nethernet\nsocket\n" followed by the lines, and any other mode value adds no mode
    // lines.
    CString text = "Auto\n";
    const std::optional<Transport> mode = TransportOfEntry(m_modeBox.GetCurSel());
    const int port = m_portBox.GetCurSel();
    if (mode == Transport::Ethernet) {
        text += "ethernet\nsocket\n";
    } else if (mode == Transport::Serial) {
        text += "serial\n";
        if (port >= 0)
            text += CString::Formatted("com%d\n", port + 1);
    }
    for (int i = 0; i < m_chosenList.GetCount(); ++i) {
        CString line;
        m_chosenList.GetText(i, line);
        text += line + "\n";
    }
    // The folder and its parents, when missing.
    for (const char* folder : kSettingsFolders)
        ::CreateDirectory(folder, nullptr);
    // On failure FALSE comes back with the reason in error, and the caller keeps the dialog open.
    return WriteTextFileAtomically(kCommSettingsFile, text, error);
}
