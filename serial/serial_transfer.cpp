/*
 * Walks the chosen scales over one serial port. Start checks the order, resets the walk and either
 * serves the scales one at a time through SerialNextScale or fills the broadcast ID table for a
 * single broadcast session; each session is begun by the link's StartSession. The work screen then
 * routes the engine's port-opened, open-failed and session-end messages here: replies are handed
 * on to the link, and a CLOSE moves to the next scale or ends the walk. The engine and link read
 * the walk back through the CSerialWalkState overrides, so the scales, current ID and broadcast
 * table are set before any session starts.
 */
#include "serial/serial_transfer.h"

#include "resources/calvorn_ids.h"
#include "serial/scale_link.h"
#include "serial/serial_trans_engine.h"
#include "serial/table_routes.h"

using W = SerialWord;

CSerialTransfer::CSerialTransfer(CSerialHost* host, CTransferBoxes& boxes, int language)
    : m_pHost(host)
    , m_boxes(boxes)
    , m_engine(std::make_unique<CSerialTransEngine>())
    , m_link(std::make_unique<CScaleLink>())
{
    // Both get this object as their walk state; they are owned through unique_ptr members, so they
    // cannot outlive it.
    m_engine->SetOwnerView(host, this);
    m_engine->SetLanguage(language);
    m_link->SetOwnerView(host, m_engine.get(), this);
    m_link->SetLanguage(language);
}

CSerialTransfer::~CSerialTransfer() = default;

std::array<char, 2> CSerialTransfer::GetBroadcastScaleId(int index) const
{
    // Broadcast indices are 1-based and slot 0 is never filled, so index 0 or one past
    // kMaxBroadcastScales gets "00"; index 1 is the first chosen scale.
    if (index < 1 || index > kMaxBroadcastScales)
        return { '0', '0' };
    return m_broadcastIds[static_cast<std::size_t>(index)];
}

// "<name> (ID <id>)" of the chosen-scale line at (0-based), "scale <id>" when
// the line names none.
CString CSerialTransfer::ScaleLabel(int at, ScaleId scaleId) const
{
    // The two ID characters become the ID text, e.g. {'0','7'} gives "07".
    const CString id(std::string(scaleId.begin(), scaleId.end()).c_str());
    if (at < 0 || at >= static_cast<int>(m_scales.size()))
        return "scale " + id;
    const OrderScale& scale = m_scales[static_cast<std::size_t>(at)];
    // A line that does not name its scale falls back to the same plain label as an index outside
    // m_scales.
    if (!NamesScaleBeforeItsField(scale.line))
        return "scale " + id;
    return CString::Formatted("%s (ID %s)", scale.name, id);
}

CString CSerialTransfer::GetCurrentScaleLabel() const
{
    // SerialNextScale has already advanced the index past the current scale, so that scale sits at
    // index - 1.
    return ScaleLabel(m_nSerialScaleIndex - 1, m_currentId);
}

CString CSerialTransfer::GetBroadcastScaleLabel(int index) const
{
    return ScaleLabel(index - 1, GetBroadcastScaleId(index));
}

BOOL CSerialTransfer::CheckStart(const TransferOrder& order) const
{
    const auto refuse = [this](const CString& text, UINT type) {
        m_boxes.JobMessageBox(text, type);
        return FALSE;
    };
    // Checked in this order, each refusal showing its own box. The cap applies only to a send that
    // would go out as a broadcast: 150 scales sent one by one, or read, pass.
    if (m_bRunning)
        return refuse(kTransferRunningText, MB_OK);
    if (order.comPort < 1)
        return refuse("Select a port.", MB_OK);
    const int count = static_cast<int>(order.scales.size());
    if (count < 1)
        return refuse("Communication Setting error", MB_OK);
    if (order.command != TransferCommand::Recv && !order.oneByOne && count > kMaxBroadcastScales)
        return refuse(CString::Formatted("A broadcast reaches at most %d scales; %d are chosen.",
                          kMaxBroadcastScales, count),
            MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

void CSerialTransfer::Start(const TransferOrder& order)
{
    if (!CheckStart(order))
        return;
    const int count = static_cast<int>(order.scales.size());
    const bool receive = order.command == TransferCommand::Recv;
    // The walk's state is reset before any session starts, because the link and engine read it
    // back during StartSession.
    m_scales = order.scales;
    m_strTargetDatabase = order.targetDatabase;
    m_nComPort = order.comPort;
    m_nSerialStop = 0;
    m_nBroadcast = 0;
    m_nSerialScaleIndex = 0;
    m_nSerialScaleCount = count;
    m_bRunning = TRUE;
    m_link->SetRows(order.rows, m_pHost->GetRequestNumbers());
    m_link->ResetSequence();
    m_pHost->SetSerialText(IDC_SERIAL_REPLY, "");
    m_pHost->SetSerialText(IDC_SERIAL_NO_ITEM, "");
    m_pHost->SetSerialText(IDC_SERIAL_KIND, Word(order.kind));
    m_pHost->SetSerialText(IDC_SERIAL_SCOPE, Word(order.scope));
    // A receive always walks scale by scale, as does a send to one scale or one by one; only the
    // remaining case sets the broadcast flag that GetBroadcastFlag reports.
    if (receive) {
        m_pHost->SetSerialText(IDC_SERIAL_COMMAND, Word(TransferCommand::Recv));
        SerialNextScale();
    } else if (count == 1 || order.oneByOne) {
        m_pHost->SetSerialText(IDC_SERIAL_COMMAND, Word(TransferCommand::Trans));
        SerialNextScale();
    } else {
        m_pHost->SetSerialText(IDC_SERIAL_COMMAND, Word(TransferCommand::BroadTrans));
        m_nBroadcast = 1;
        StartSerialBroadcast();
    }
}

void CSerialTransfer::SetActive(BOOL active)
{
    if (m_bActive == active)
        return;
    m_bActive = active;
    m_pHost->SetTransferActive(active ? 1 : 0);
}

void CSerialTransfer::SerialNextScale()
{
    // SetActive tells the screen only on a change, so calling it for every scale reports the start
    // once; EndWalk turns it off after the last scale.
    SetActive(TRUE);
    if (m_nSerialScaleIndex >= m_nSerialScaleCount) {
        EndWalk();
        return;
    }
    m_bRunning = TRUE;
    m_pHost->EnableItemTransButtons(FALSE);
    m_pHost->EnableScaleTransButtons(FALSE);
    m_pHost->EnableTransStopButton(TRUE);
    // The ID is taken before the increment, so the index counts the scales begun: after the first
    // scale it is 1.
    m_currentId = m_scales[static_cast<std::size_t>(m_nSerialScaleIndex)].id;
    ++m_nSerialScaleIndex;
    CString newPath;
    if (MailboxCommand(*m_pHost) == TransferCommand::Recv) {
        // Every scale and every read gets its own database; the sales totals
        // go into the open item database.
        const std::optional<DataKind> kind = MailboxKind(*m_pHost);
        const CString id(std::string(m_currentId.begin(), m_currentId.end()).c_str());
        // An order's own target database wins; otherwise result reads go to the open item
        // database; otherwise a per-scale path is made, and only a newly made path is announced.
        if (!m_strTargetDatabase.IsEmpty()) {
            m_link->SetTargetDatabase(m_strTargetDatabase);
        } else if (kind && IsResultRead(*kind)) {
            m_link->SetTargetDatabase(m_pHost->GetItemDbPath());
        } else {
            const CSerialHost::ReceivedDataPath made = m_pHost->MakeReceivedDataPath(id);
            m_link->SetTargetDatabase(made.path, true);
            if (made.isNew)
                newPath = made.path;
        }
    }
    m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(W::Open));
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, "");
    m_pHost->SetSerialText(IDC_SERIAL_REPLY, "");
    // The session number is taken before StartSession, which may end the walk (a port that fails)
    // or begin another session; e.g. 3 is kept, and if a session 4 began meanwhile, no box is
    // shown.
    const int session = ++m_nSession;
    m_link->StartSession();
    // Told once the session has begun, unless it ended the walk (a port that
    // does not open) or a new walk began meanwhile.
    if (!newPath.IsEmpty() && m_bRunning && session == m_nSession)
        m_boxes.JobMessageBox(newPath, MB_OK);
}

void CSerialTransfer::StartSerialBroadcast()
{
    // Resetting to "00" keeps IDs of an earlier, larger broadcast out of the table.
    m_broadcastIds.fill({ '0', '0' });
    m_nBroadcastCount = std::min(static_cast<int>(m_scales.size()), kMaxBroadcastScales);
    SetActive(TRUE);
    m_pHost->EnableItemTransButtons(FALSE);
    m_pHost->EnableScaleTransButtons(FALSE);
    m_pHost->EnableTransStopButton(TRUE);
    for (int i = 0; i < m_nBroadcastCount; ++i)
        m_broadcastIds[static_cast<std::size_t>(i + 1)] = m_scales[static_cast<std::size_t>(i)].id;
    m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(W::Open));
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, "");
    m_link->StartSession();
}

void CSerialTransfer::EndWalk()
{
    m_bRunning = FALSE;
    SetActive(FALSE);
    m_pHost->SetSerialText(IDC_SERIAL_KIND, "");
    m_pHost->EnableItemTransButtons(TRUE);
    m_pHost->EnableScaleTransButtons(TRUE);
    m_pHost->EnableTransStopButton(FALSE);
}

LRESULT CSerialTransfer::OnSerialPortOpened()
{
    m_link->OnReply();
    return 1;
}

LRESULT CSerialTransfer::OnSerialPortOpenFailed()
{
    // Only a status of PORT OPEN ERROR ends the walk; any other status leaves this message without
    // effect. The box shows the status word itself.
    const CString status = m_pHost->GetSerialText(IDC_SERIAL_STATUS);
    if (status != W::PortOpenError)
        return 1;
    // Every scale of the walk goes through this port: the walk ends at its
    // first failure, told once it has ended.
    EndWalk();
    m_boxes.JobMessageBox(status, MB_OK);
    return 1;
}

LRESULT CSerialTransfer::OnSerialSessionEnd()
{
    const CString status = m_pHost->GetSerialText(IDC_SERIAL_STATUS);
    // Any status but CLOSE is a reply for the link; at CLOSE the status is cleared before the walk
    // moves on.
    if (status != W::Close) {
        m_link->OnReply();
        return 1;
    }
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, "");
    // A stop wins over every other case, even in the middle of a broadcast or before the last
    // scale.
    if (m_nSerialStop) {
        EndWalk();
    } else if (MailboxCommand(*m_pHost) == TransferCommand::BroadTrans) {
        // Scale settings clear the running and active flags without EndWalk, so the kind text and
        // buttons are left as they are.
        if (MailboxKind(*m_pHost) == DataKind::ScaleInfo) {
            // Scale settings: the buttons stay as the screen has them.
            m_bRunning = FALSE;
            SetActive(FALSE);
        } else {
            EndWalk();
        }
    } else {
        // After the last scale this call ends the walk.
        SerialNextScale();
    }
    return 1;
}

void CSerialTransfer::OnSerialReplyTimeout()
{
    // Timer 150 of the work screen goes straight to the engine.
    m_engine->OnReplyTimeout();
}
