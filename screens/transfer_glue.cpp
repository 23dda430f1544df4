// The work screen's transfers: the transfer commands up to the mode split,
// the scale settings sends, and the routing of the transports' messages and
// timers.

#include "screens/transfer_glue.h"

#include <cstdlib>

#include "grid/grid_ctrl.h"
#include "grid/pick_rules.h"
#include "platform/base/path.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/dialogs/dialog.h"
#include "resources/calvorn_ids.h"
#include "screens/grid_rows.h"
#include "screens/pos_codes.h"
#include "screens/scale_screens.h"
#include "screens/scale_settings_screens.h"
#include "screens/table_bridge.h"
#include "screens/transfer_port.h"
#include "screens/work_screen_context.h"
#include "screens/work_screen_panels.h"
#include "serial/serial_transfer.h"
#include "transfer/transfer_order.h"

namespace {

// This value goes to the transports and to every order that MakeOrder builds; StartResultExchange
// replaces it with the screen's language.
constexpr int kLanguage = 2;
// This is the capacity of the typed-number buffer, so a range such as 1-5000 is cut off after 1000
// numbers.
constexpr std::size_t kReceiveNumberLimit = 1000;

long NumberOf(const CString& text)
{
    // strtol in base 10 reads the leading digits and stops at the first other character; text with
    // no number gives 0, and SetReceiveNumbers treats 0 as the end of the list.
    return std::strtol(text.GetString(), nullptr, 10);
}

// What a start button sends or reads, of the screen's kind.
struct TransferButton {
    UINT id;
    TransferCommand command;
    TransferScope scope;
    BOOL checkRows; // the grid has rows and, for items, their POS codes pass
    BOOL confirm; // asks before the scale's data is replaced
};

// OnTransferCommand searches this table by button id; only the two item-send buttons check rows,
// and only send-all asks before replacing the scale's data.
constexpr TransferButton kTransferButtons[] = {
    { IDC_WORK_TRANS_ALL, TransferCommand::Trans, TransferScope::All, TRUE, TRUE },
    { IDC_WORK_TRANS_SELECT, TransferCommand::Trans, TransferScope::Select, TRUE, FALSE },
    { IDC_WORK_RECV_ALL, TransferCommand::Recv, TransferScope::All, FALSE, FALSE },
    // Reads the numbers of edit 1026.
    { IDC_WORK_RECV_SELECT, TransferCommand::Recv, TransferScope::Select, FALSE, FALSE },
    { IDC_WORK_SCALE_TRANS, TransferCommand::Trans, TransferScope::All, FALSE, FALSE },
    { IDC_WORK_SCALE_RECV_ALL, TransferCommand::Recv, TransferScope::All, FALSE, FALSE },
    { IDC_WORK_SCALE_RECV_SELECT, TransferCommand::Recv, TransferScope::Select, FALSE, FALSE },
};

} // namespace

CTransferGlue::CTransferGlue(CWorkScreenState& screen, CWorkScreenGrid& grid, CWorkScreenPanels& panels,
    CWorkScreenDatabase& data, CScaleScreens& scales, CPresetKeys& presetKeys, CItemDefaults& defaults,
    const CGridRows& rows)
    : m_screen(screen)
    , m_grid(grid)
    , m_panels(panels)
    , m_data(data)
    , m_scales(scales)
    , m_rows(rows)
    , m_hosts(screen, grid, panels, data, presetKeys, defaults, rows)
    , m_messageDlg(nullptr)
{
    // The message dialog is created with no parent when the object is built, and it is destroyed
    // in the destructor.
    m_messageDlg.Create(nullptr);
}

CTransferGlue::~CTransferGlue()
{
    // The end hook captures this and calls m_pResultLoop, so it is cleared before the loop is
    // destroyed; the loop holds the transports' jobs, so it is reset before the transports.
    m_hosts.SetOnTransferEnd(nullptr);
    m_pResultLoop.reset();
    m_pTransports.reset();
    m_messageDlg.DestroyWindow();
}

const MessageMap* CTransferGlue::GetMessageMap() const
{
    // Each transfer button gets a command range of one id, and OnTransferCommand then finds that
    // id in kTransferButtons; the four serial messages share one handler template, instantiated
    // once per message.
    static const MessageMap kMap(CCmdTarget::GetMessageMap(),
        {
            OnCommandRange<&CTransferGlue::OnTransferCommand>(IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_ALL),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(IDC_WORK_TRANS_SELECT, IDC_WORK_TRANS_SELECT),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(IDC_WORK_RECV_ALL, IDC_WORK_RECV_ALL),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(IDC_WORK_RECV_SELECT, IDC_WORK_RECV_SELECT),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(IDC_WORK_SCALE_TRANS, IDC_WORK_SCALE_TRANS),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(
                IDC_WORK_SCALE_RECV_ALL, IDC_WORK_SCALE_RECV_ALL),
            OnCommandRange<&CTransferGlue::OnTransferCommand>(
                IDC_WORK_SCALE_RECV_SELECT, IDC_WORK_SCALE_RECV_SELECT),
            OnCommandMsg<&CTransferGlue::OnTransStop>(IDC_WORK_TRANS_STOP),
            OnCommandMsg<&CTransferGlue::OnScaleInfoTrans>(IDC_WORK_SCALE_INFO_TRANS),
            OnMessage<&CTransferGlue::OnTransSocketData>(WM_TRANS_SOCKET_DATA),
            OnMessage<&CTransferGlue::OnSerialMessage<WM_SERIAL_PORT_OPENED>>(WM_SERIAL_PORT_OPENED),
            OnMessage<&CTransferGlue::OnSerialMessage<WM_SERIAL_PORT_OPEN_FAILED>>(
                WM_SERIAL_PORT_OPEN_FAILED),
            OnMessage<&CTransferGlue::OnSerialMessage<WM_SERIAL_SESSION_END>>(WM_SERIAL_SESSION_END),
            OnMessage<&CTransferGlue::OnSerialMessage<WM_SERIAL_SESSION_ERROR>>(WM_SERIAL_SESSION_ERROR),
            OnMessage<&CTransferGlue::OnResultStepDone>(WM_RESULT_STEP_DONE),
            OnMessage<&CTransferGlue::OnResultLoopNext>(WM_RESULT_LOOP_NEXT),
        });
    return &kMap;
}

std::span<const PanelControl> CTransferGlue::PanelControls()
{
    // The entries with a null text are the two edits and the two lamps; each of the other controls
    // carries its caption.
    static constexpr PanelControl kControls[] = {
        { IDC_WORK_TRANS_ALL, PanelGroup::Edit, "Trans" },
        { IDC_WORK_TRANS_SELECT, PanelGroup::Edit, "Select Trans" },
        { IDC_WORK_RECV_ALL, PanelGroup::Edit, "All Receive" },
        { IDC_WORK_RECV_SELECT, PanelGroup::Edit, "Select Receive" },
        { IDC_WORK_RECV_NUMBERS, PanelGroup::Edit, nullptr },
        { IDC_WORK_TRANS_STOP, PanelGroup::Edit, "Trans Stop" },
        { IDC_WORK_SCALE_TRANS, PanelGroup::ScaleData, "Trans" },
        { IDC_WORK_SCALE_RECV_ALL, PanelGroup::ScaleData, "All Receive" },
        { IDC_WORK_SCALE_RECV_PAGE, PanelGroup::ScaleData, nullptr },
        { IDC_WORK_SCALE_RECV_SELECT, PanelGroup::ScaleData, "Select Receive" },
        { IDC_WORK_SCALE_INFO_TRANS, PanelGroup::ScaleInfo, "Trans" },
        { IDC_WORK_SEND_LAMP, PanelGroup::Progress, nullptr },
        { IDC_WORK_RECV_LAMP, PanelGroup::Progress, nullptr },
    };
    return kControls;
}

void CTransferGlue::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_WORK_TRANS_ALL, m_btnTransAll);
    DDX_Control(dx, IDC_WORK_TRANS_SELECT, m_btnTransSelect);
    DDX_Control(dx, IDC_WORK_RECV_ALL, m_btnRecvAll);
    DDX_Control(dx, IDC_WORK_RECV_SELECT, m_btnRecvSelect);
    DDX_Control(dx, IDC_WORK_RECV_NUMBERS, m_editRecvNumbers);
    DDX_Control(dx, IDC_WORK_SCALE_TRANS, m_btnScaleTrans);
    DDX_Control(dx, IDC_WORK_SCALE_RECV_ALL, m_btnScaleRecvAll);
    DDX_Control(dx, IDC_WORK_SCALE_RECV_PAGE, m_editScaleRecvPage);
    DDX_Control(dx, IDC_WORK_SCALE_RECV_SELECT, m_btnScaleRecvSelect);
    DDX_Control(dx, IDC_WORK_TRANS_STOP, m_btnTransStop);
    // The two lamps are bound by the hosts object.
    m_hosts.DoDataExchange(dx);
}

void CTransferGlue::CreateTransports()
{
    // The transports are created once, and only after the form has a window, because the result
    // loop needs its HWND; later calls do nothing.
    if (m_pTransports || !m_screen.Form().GetSafeHwnd())
        return;
    m_pTransports = std::make_unique<CWorkScreenTransports>(m_hosts.Host(), m_hosts.SerialHost(), kLanguage);
    // A port that is already set is kept; otherwise the transports become the port that
    // StartTransfer and the scale sends dispatch to.
    if (!m_pTransferPort)
        m_pTransferPort = m_pTransports.get();
    m_pResultLoop = std::make_unique<CResultLoop>(m_pTransports->Jobs(), m_screen.Form().GetSafeHwnd());
    // The loop's next scale starts as the exchange with the last one ends,
    // its box open or not.
    m_hosts.SetOnTransferEnd([this] { m_pResultLoop->Poke(); });
}

// ---- Commands -----------------------------------------------------------------------

void CTransferGlue::OnTransferCommand(UINT id)
{
    // The search is linear, and an id that is not in the table does nothing.
    for (const TransferButton& button : kTransferButtons) {
        if (button.id != id)
            continue;
        // Only select-receive reads the typed numbers; every other button calls
        // ClearReceiveNumbers, and input that is rejected stops before StartTransfer.
        if (id == IDC_WORK_RECV_SELECT) {
            if (!ReadReceiveNumbers())
                return;
        } else {
            ClearReceiveNumbers();
        }
        StartTransfer(button.command, button.scope, button.checkRows, button.confirm);
        return;
    }
}

TransferOrder CTransferGlue::MakeOrder(TransferCommand command, DataKind kind, TransferScope scope)
{
    TransferOrder order;
    // The link comes from the comm settings, the scales from parsing the chosen scale lines, and
    // the receive numbers from the serial host that ReadReceiveNumbers filled.
    order.link = m_scales.CommSettings().IsSerial() ? TransferLink::Serial : TransferLink::Tcp;
    order.command = command;
    order.kind = kind;
    order.scope = scope;
    order.languageIndex = kLanguage;
    order.scales = ParseScaleLines(m_scales.CommSettings().GetChosen());
    order.comPort = m_scales.GetComPort();
    order.receiveNumbers = m_hosts.SerialHost().GetRequestNumbers();
    return order;
}

void CTransferGlue::Dispatch(CTransferPort* port, TransferOrder order)
{
    // A null port or an order that CheckOrder refuses ends here without a box from this method.
    if (!port || !port->CheckOrder(order))
        return;
    // The rows are taken only after the order has passed its check.
    order.rows = TakeOrderRows(m_hosts.SerialHost(), order, m_grid.Grid().GetColumnCount());
    // The serial stop stops nothing of a TCP send.
    if (order.link != TransferLink::Serial)
        m_panels.EnableTransStopButton(FALSE);
    port->StartOrder(order);
}

void CTransferGlue::StartTransfer(TransferCommand command, TransferScope scope, BOOL checkRows, BOOL confirm)
{
    // Refused before any question while a transfer runs.
    if (GetTransferActive() != 0) {
        AfxMessageBox(kTransferRunningText, MB_OK | MB_ICONSTOP);
        return;
    }
    // A screen with no data kind cannot transfer anything, so the command is refused.
    const std::optional<DataKind> kind = m_screen.ScreenKind();
    if (!kind) {
        AfxMessageBox("This data cannot be transferred this way.", MB_OK | MB_ICONSTOP);
        return;
    }
    if (checkRows) {
        // A count of 2 is the header plus the trailing "-->" row, which means there are no data
        // rows.
        if (m_grid.Grid().GetRowCount() == 2) {
            AfxMessageBox("Data not exist", MB_OK);
            return;
        }
        if (kind == DataKind::Item) {
            // Only item screens check POS codes, and all failures are listed together in the
            // message dialog instead of a box.
            const CString failures = CheckPosCodes(scope);
            if (!failures.IsEmpty()) {
                m_messageDlg.ShowMessage(failures);
                return;
            }
        }
    }
    // A selective send that takes no row would clear nothing and send nothing.
    if (command == TransferCommand::Trans && scope == TransferScope::Select
        && KindInfo(*kind).rows == KindRows::Table
        && PickedRows(m_grid.Grid().Picks(), m_grid.Grid().GetRowCount(), PickRule::Transfer).empty()) {
        AfxMessageBox("No row is picked: pick the rows to send first.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The question comes after every check, so a transfer that would be refused never asks it.
    if (confirm
        && m_screen.Form().MessageBox(
               "All item Data Delete, Are you OK?", "Attention", MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return;
    m_hosts.ClearSerialMailbox();
    const CCommSettings& comm = m_scales.CommSettings();
    // A mode of zero means no port has been chosen.
    if (!comm.GetMode()) {
        AfxMessageBox("Select a port.", MB_OK);
        return;
    }
    TransferOrder order = MakeOrder(command, *kind, scope);
    // A TCP order needs at least one scale line, while a serial order may go on with none.
    if (order.link == TransferLink::Tcp && order.scales.empty()) {
        AfxMessageBox("Communication Setting error", MB_OK);
        return;
    }
    Dispatch(m_pTransferPort, std::move(order));
}

BOOL CTransferGlue::ReadReceiveNumbers()
{
    CString text;
    m_screen.Form().GetDlgItemText(IDC_WORK_RECV_NUMBERS, text);
    // Both searches start at index 1, so a '-' or ',' in the first position is not taken as a
    // separator.
    const int dash = text.Find('-', 1);
    const int comma = text.Find(',', 1);
    // Examples: "1-3,5" is rejected for mixing a dash and a comma, "1-2-3" for a second dash, and
    // "2.5" for a dot without a dash or comma; "1.5,2" passes.
    const bool rejected = (dash > 0 && comma > 0) || (dash > 0 && text.Find('-', dash + 1) > 0)
        || (dash <= 0 && comma <= 0 && text.Find('.', 1) > 0);
    if (rejected) {
        AfxMessageBox("Input Error", MB_OK);
        return FALSE;
    }
    // The zero-filled buffer puts a 0 in the first unused slot, which is where SetReceiveNumbers
    // stops.
    std::vector<int> typed(kReceiveNumberLimit, 0);
    std::size_t n = 0;
    if (dash > 0) {
        // For example, "3-6" writes 3, 4, 5, 6; if the second number is smaller, nothing is
        // written, typed[0] stays 0 and the list is empty.
        const long a = NumberOf(text.Left(dash));
        const long b = NumberOf(text.Mid(dash + 1));
        for (long v = a; v <= b && n < typed.size(); ++v)
            typed[n++] = static_cast<int>(v);
    } else if (comma > 0) {
        // For example, "4,9,4" writes 4, 9, 4, and SetReceiveNumbers keeps 4 and 9; "4,,9" writes
        // a 0 in the middle, which ends the list after 4.
        int start = 0;
        while (n < typed.size()) {
            const int next = text.Find(',', start);
            typed[n++]
                = static_cast<int>(NumberOf(next < 0 ? text.Mid(start) : text.Mid(start, next - start)));
            if (next < 0)
                break;
            start = next + 1;
        }
    } else {
        typed[0] = static_cast<int>(NumberOf(text));
    }
    m_hosts.SetReceiveNumbers(typed);
    // The range check runs on the numbers that the serial host reports after SetReceiveNumbers,
    // and one number outside 201 to 500 refuses the whole input.
    if (m_screen.ScreenKind() == DataKind::LandAddition) {
        for (int number : m_hosts.SerialHost().GetRequestNumbers()) {
            if (number < 201 || number > 500) {
                AfxMessageBox("Land Addition Number is a 201 ~ 500.", MB_OK);
                return FALSE;
            }
        }
    }
    return TRUE;
}

void CTransferGlue::OnTransStop()
{
    // A transfer still running keeps them grey until it ends.
    if (GetTransferActive() == 0) {
        m_panels.EnableItemTransButtons(TRUE);
        m_panels.EnableScaleTransButtons(TRUE);
    }
    // The stop button is greyed on every call, and the port's StopTransfer is called when a port
    // exists.
    m_panels.EnableTransStopButton(FALSE);
    if (m_pTransferPort)
        m_pTransferPort->StopTransfer();
}

CString CTransferGlue::CheckPosCodes(TransferScope scope)
{
    CString result;
    const CTableBridge& bridge = m_data.TableBridge();
    const int kindColumn = bridge.ItemGridColumnOf(PluField::PosKind);
    const int codeColumn = bridge.ItemGridColumnOf(PluField::PosCode);
    // A grid without the POS columns has nothing to check.
    if (kindColumn < 0 || codeColumn < 0)
        return result;
    const CGridCtrl& grid = m_grid.Grid();
    std::vector<int> rows;
    if (scope == TransferScope::All) {
        // Scope All takes rows 1 to count - 2, which leaves out the header and the trailing row; a
        // selection takes the rows picked under the Transfer rule.
        for (int r = 1; r <= grid.GetRowCount() - 2; ++r)
            rows.push_back(r);
    } else {
        rows = grid.PickRows(PickRule::Transfer).rows;
    }
    for (int r : rows) {
        if (!PosCodeAccepted(grid.GetItemText(r, kindColumn), grid.GetItemText(r, codeColumn)))
            result += CString::Formatted("%7s number : pos code Err\r\n", grid.GetItemText(r, 1));
    }
    return result;
}

// ---- Scale settings sends -------------------------------------------------------------

void CTransferGlue::OnScaleInfoTrans()
{
    // The send reads the grid row the load may still be filling.
    if (m_data.RefuseWhileBusy())
        return;
    // Any screen kind other than the two scale-info kinds does nothing here.
    if (m_screen.ScreenKind() == DataKind::ScaleInfo)
        SendScaleInfo();
    else if (m_screen.ScreenKind() == DataKind::ScaleRootInfo)
        SendScaleRootInfo();
}

BOOL CTransferGlue::BeginScaleSend()
{
    m_hosts.ClearSerialMailbox();
    ClearReceiveNumbers();
    const CCommSettings& comm = m_scales.CommSettings();
    // A serial link also needs a COM port of at least 1.
    if (!comm.GetMode() || (comm.IsSerial() && m_scales.GetComPort() < 1)) {
        AfxMessageBox("Select a port.", MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CTransferGlue::SendScaleInfo()
{
    if (!BeginScaleSend())
        return;
    const std::size_t count = m_scales.CommSettings().GetChosen().size();
    if (m_scales.CommSettings().IsSerial()) {
        // On a serial link the row is checked first and then the scale count: two or more scales
        // make the command BroadTrans, and one scale makes it Trans; three chosen scales, for
        // example, give BroadTrans.
        if (!CheckSingleScaleRow(m_grid.Grid(), m_rows.GetClickedRow()))
            return;
        if (count == 0) {
            AfxMessageBox("Communication Setting error", MB_OK);
            return;
        }
        Dispatch(m_pTransferPort,
            MakeOrder(count >= 2 ? TransferCommand::BroadTrans : TransferCommand::Trans, DataKind::ScaleInfo,
                TransferScope::Select));
        return;
    }
    // On TCP the count is checked before the row, the reverse of the serial order, and the command
    // is always Trans.
    if (count < 1) {
        AfxMessageBox("Communication Setting error", MB_OK);
        return;
    }
    if (!CheckSingleScaleRow(m_grid.Grid(), m_rows.GetClickedRow()))
        return;
    Dispatch(m_pTransferPort, MakeOrder(TransferCommand::Trans, DataKind::ScaleInfo, TransferScope::Select));
}

void CTransferGlue::SendScaleRootInfo()
{
    if (!BeginScaleSend())
        return;
    const std::size_t count = m_scales.CommSettings().GetChosen().size();
    const bool serial = m_scales.CommSettings().IsSerial();
    // A TCP send with no scales is refused before the row check; the second count test also
    // refuses a serial send with no scale, and more than one scale is refused on either link.
    if (!serial && count < 1) {
        AfxMessageBox("Communication Setting error", MB_OK);
        return;
    }
    if (!CheckSingleScaleRow(m_grid.Grid(), m_rows.GetClickedRow()))
        return;
    if (count == 0) {
        AfxMessageBox("Communication Setting error", MB_OK);
        return;
    }
    if (count >= 2) {
        AfxMessageBox("Only, One Scale Trans", MB_OK);
        return;
    }
    Dispatch(
        m_pTransferPort, MakeOrder(TransferCommand::Trans, DataKind::ScaleRootInfo, TransferScope::Select));
}

// ---- Messages and timers ----------------------------------------------------------------

LRESULT CTransferGlue::OnTransSocketData(WPARAM token, LPARAM)
{
    // Socket messages that arrive before CreateTransports are ignored.
    if (!m_pTransports)
        return 1;
    m_pTransports->Jobs().OnSocketData(static_cast<UINT_PTR>(token));
    // A job that ended without its done message (time-out, stop, hang-up).
    m_pResultLoop->Poke();
    return 1;
}

template <UINT message> LRESULT CTransferGlue::OnSerialMessage(WPARAM, LPARAM)
{
    if (!m_pTransports)
        return 1;
    CSerialTransfer& serial = m_pTransports->Serial();
    // if constexpr picks the branch at compile time, once for each message instantiation.
    if constexpr (message == WM_SERIAL_PORT_OPENED)
        return serial.OnSerialPortOpened();
    else if constexpr (message == WM_SERIAL_PORT_OPEN_FAILED)
        return serial.OnSerialPortOpenFailed();
    else
        // The session's end and its error are handled alike.
        return serial.OnSerialSessionEnd();
}

BOOL CTransferGlue::OnTimer(UINT_PTR id)
{
    // The serial reply timer is claimed even without transports, so it is never passed on.
    if (id == kSerialReplyTimer) {
        if (m_pTransports)
            m_pTransports->Serial().OnSerialReplyTimeout();
        return TRUE;
    }
    // FALSE tells the caller the timer is not one of the jobs'; a timer that a job handled pokes
    // the result loop.
    if (!m_pTransports || !m_pTransports->Jobs().OnTimer(static_cast<UINT>(id)))
        return FALSE;
    m_pResultLoop->Poke();
    return TRUE;
}

// ---- The sales-total exchange -------------------------------------------------------------

void CTransferGlue::StartResultExchange(TransferCommand command, DataKind kind)
{
    if (!m_pTransports)
        return;
    // The exchange always covers all rows, uses the screen's language and drops any typed receive
    // numbers.
    TransferOrder order = MakeOrder(command, kind, TransferScope::All);
    order.languageIndex = m_screen.Language();
    order.receiveNumbers.clear();
    // The messages name the database as the user knows it.
    order.targetDatabase = CString(WindowsFormOf(m_data.ItemDbPath().View()).c_str());
    if (order.link == TransferLink::Serial) {
        // The clear goes to each scale's own ID, never as a broadcast.
        order.oneByOne = TRUE;
        // A serial exchange goes straight to the transports through Dispatch, bypassing both the
        // result loop and m_pTransferPort.
        Dispatch(m_pTransports.get(), std::move(order));
        return;
    }
    // On TCP the rows are taken here, because the loop starts without Dispatch's CheckOrder.
    order.rows = TakeOrderRows(m_hosts.SerialHost(), order, m_grid.Grid().GetColumnCount());
    m_panels.EnableTransStopButton(FALSE);
    m_pResultLoop->Start(order);
}

BOOL CTransferGlue::IsResultLoopRunning() const
{
    // An exchange counts as running while either the TCP loop or the serial transfer runs.
    return (m_pResultLoop && m_pResultLoop->IsRunning())
        || (m_pTransports && m_pTransports->Serial().IsRunning());
}

LRESULT CTransferGlue::OnResultStepDone(WPARAM, LPARAM)
{
    // Loop messages are forwarded only once CreateTransports has made the loop.
    if (m_pResultLoop)
        m_pResultLoop->OnStepDone();
    return 1;
}

LRESULT CTransferGlue::OnResultLoopNext(WPARAM, LPARAM)
{
    if (m_pResultLoop)
        m_pResultLoop->OnNext();
    return 1;
}
