/*
 * Builds each frame of a scale link session and hands it to the engine. Every sender ends in
 * HandOff, which places the frame in the engine, writes its length and step and clears the reply
 * fields on the host, then runs the command. BuildFrame numbers each frame from m_sequence. The
 * record senders read the order's rows given by SetRows and turn a row index into a table payload.
 * SetOwner has to be called before any sender, since each one goes through the host, engine or
 * walk it sets.
 */
#include "serial/link_frames.h"

#include <optional>
#include <string>
#include <vector>

#include "resources/calvorn_ids.h"
#include "serial/serial_host.h"
#include "serial/serial_trans_engine.h"
#include "transfer/stored_item.h"

using W = SerialWord;

void CLinkFrames::SetOwner(CSerialHost* host, CSerialTransEngine* engine, const CSerialWalkState* walk)
{
    m_pHost = host;
    m_pEngine = engine;
    m_pWalk = walk;
}

ScaleId CLinkFrames::FrameScaleId(bool ownIdAlways) const
{
    // In a broadcast every frame goes to "99" unless ownIdAlways is set; otherwise, and for the
    // result clear, it goes to the walk's current scale.
    if (!ownIdAlways && m_pWalk->GetBroadcastFlag())
        return { '9', '9' };
    return m_pWalk->GetCurrentScaleId();
}

ByteBuffer CLinkFrames::BuildFrame(std::uint16_t command, std::span<const std::uint8_t> payload,
    ScaleId scaleId, std::uint8_t pieceCount, std::uint8_t pieceNumber)
{
    LinkFrameHeader header;
    header.scaleId = scaleId;
    // A number is taken even when the frame cannot be built, in which case an empty frame is
    // returned.
    header.sequence = m_sequence.Take();
    header.command = command;
    header.pieceCount = pieceCount;
    header.pieceNumber = pieceNumber;
    ByteBuffer frame;
    if (!BuildLinkFrame(header, payload, frame).ok())
        frame.clear();
    return frame;
}

void CLinkFrames::HandOff(const CString& step, ByteBuffer frame)
{
    const auto length = static_cast<int>(frame.size());
    // The frame and the mailbox fields are in place before RunCommand, which comes last.
    m_pEngine->SetTransmitFrame(std::move(frame));
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, CString::Formatted("%d", length));
    m_pHost->SetSerialText(IDC_SERIAL_STEP, step);
    m_pHost->SetSerialText(IDC_SERIAL_REPLY, "");
    // The mark of a missing record belongs to the answer before this frame.
    m_pHost->SetSerialText(IDC_SERIAL_NO_ITEM, "");
    m_pEngine->RunCommand();
}

void CLinkFrames::Send(
    SerialWord step, ScaleCommand command, std::span<const std::uint8_t> payload, ScaleId scaleId)
{
    HandOff(Text(step), BuildFrame(ToWord(command), payload, scaleId));
}

void CLinkFrames::SendJoin(ScaleId id)
{
    // Built by the protocol's own join builder rather than BuildFrame, so it takes no sequence
    // number.
    HandOff(Text(W::Join), ::BuildJoinFrame(std::string(id.begin(), id.end())));
}

void CLinkFrames::SendAck(const CString& step, std::uint8_t pieceCount, std::uint8_t pieceNumber)
{
    // pieceCount and pieceNumber let an acknowledgement name the piece it answers; both stay 0 for
    // a whole record.
    HandOff(step, BuildFrame(ToWord(ScaleCommand::Ack), {}, FrameScaleId(), pieceCount, pieceNumber));
}

void CLinkFrames::SendEndJoin()
{
    // EndJoin goes to the current scale even in a broadcast.
    Send(W::EndJoin, ScaleCommand::EndJoin, {}, m_pWalk->GetCurrentScaleId());
}

void CLinkFrames::SendRecord(SerialWord step, std::span<const std::uint8_t> payload, int progress)
{
    m_pHost->ShowTransferProgress(CString::Formatted("%d", progress));
    Send(step, ScaleCommand::Record, payload, FrameScaleId());
}

void CLinkFrames::SendClear(SerialWord step, TableCode table, std::uint8_t second, bool restartSequence)
{
    if (restartSequence)
        m_sequence.RestartAtZero();
    // The payload is two bytes: the table's code, then second.
    const std::uint8_t payload[] = { ToByte(table), second };
    Send(step, ScaleCommand::Clear, payload, FrameScaleId());
}

void CLinkFrames::SendRequest(
    SerialWord step, ScaleCommand command, TableCode table, const std::uint32_t* number)
{
    // The payload is the table code and 1, then the number as four little-endian bytes when one is
    // given. Example: number 5 gives table, 1, 05 00 00 00.
    ByteBuffer payload { ToByte(table), 1 };
    if (number)
        PutU32LE(payload, *number);
    Send(step, command, payload, FrameScaleId());
}

void CLinkFrames::SendClose()
{
    // The scope stays: the next scale of the walk is served with it.
    m_pEngine->SetTransmitFrame({});
    // Status shows the Close word instead of a length, since there is no frame.
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, Text(W::Close));
    m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(W::Close));
    m_pHost->SetSerialText(IDC_SERIAL_REPLY, "");
    m_pEngine->RunCommand();
}

// ---- the order's records -----------------------------------------------------------

const TransferRows& CLinkFrames::Rows() const
{
    // Without rows set, a static empty TransferRows is returned, so callers need no null check.
    static const TransferRows kNone;
    return m_rows ? *m_rows : kNone;
}

RecordRow CLinkFrames::RowAt(int index) const
{
    const std::vector<RecordRow>& rows = Rows().rows;
    // An index outside the rows yields an empty row instead of failing.
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return {};
    return rows[static_cast<std::size_t>(index)];
}

std::optional<PluRecord> CLinkFrames::BuildPluRecord(int index, CString& error) const
{
    const RecordRow row = RowAt(index);
    // Without default values the record comes straight from the grid's cells.
    if (!Rows().defaultValues)
        return ::BuildPluRecord(row);
    // Cell 1 of the row holds the item number that looks up the stored row.
    const std::string itemNum(Cell(row, 1));
    StoredItem stored = ReadStoredItem(Rows(), itemNum);
    switch (stored.read) {
    case StoredItem::Read::Failed:
        error = stored.error;
        return std::nullopt;
    case StoredItem::Read::Row:
        return ::BuildPluRecord(stored.row);
    case StoredItem::Read::NoRow:
        break;
    }
    // No stored row: the record keeps the grid's item number only.
    return ::BuildPluRecord(RecordRow { "", itemNum });
}

std::optional<ByteBuffer> CLinkFrames::RecordPayload(
    const DataKindInfo& route, int index, CString& error) const
{
    switch (route.table) {
    case TableCode::Plu:
        if (const std::optional<PluRecord> record = BuildPluRecord(index, error))
            return record->Payload();
        return std::nullopt;
    case TableCode::UserLabel:
        return ::BuildUserLabelRecord(RowAt(index)).Encode();
    default:
        // Every other table becomes a text record encoded for the serial carriage. Only the PLU
        // route can fail and fill error.
        return BuildTextRecord(route.table, RowAt(index), RecordCarriage::Serial).Encode();
    }
}

void CLinkFrames::SendTableClear(const DataKindInfo& route)
{
    SendClear(*route.serialClear, route.table, route.clearSecond, route.clearRestartsSequence);
}

CString CLinkFrames::SendTableData(const DataKindInfo& route, int index, int progress)
{
    CString error;
    // When the payload fails, nothing is handed to the engine, so the returned text is the only
    // sign.
    if (const std::optional<ByteBuffer> payload = RecordPayload(route, index, error))
        SendRecord(*route.serialData, *payload, progress);
    return error;
}

CString CLinkFrames::SendTableSelectData(const DataKindInfo& route, int index)
{
    CString error;
    if (const std::optional<ByteBuffer> payload = RecordPayload(route, index, error))
        SendRecord(*route.serialSelectData, *payload, index);
    return error;
}

void CLinkFrames::SendPresetData()
{
    const int page = Rows().presetPage;
    std::vector<std::string> keys = Rows().presetKeys;
    // The keys are padded with empty strings, or cut, to exactly kPresetKeyCount before the page
    // is built.
    keys.resize(kPresetKeyCount);
    const ByteBuffer payload = BuildPresetPage(static_cast<std::uint32_t>(page), keys);
    SendRecord(W::PreData, payload, page);
}

void CLinkFrames::SendResultAllClear()
{
    // Always restarts the counter and goes to the current scale even in a broadcast. The payload
    // is the total-result table code and 0.
    m_sequence.RestartAtZero();
    const std::uint8_t payload[] = { ToByte(TableCode::TotalResult), 0 };
    Send(W::ResultAllClearStep, ScaleCommand::Clear, payload, FrameScaleId(true));
}

void CLinkFrames::SendTableAllRequest(const DataKindInfo& route)
{
    SendRequest(*route.serialAllRequest, ScaleCommand::RequestAll, route.table, nullptr);
}

void CLinkFrames::SendTableRequest(const DataKindInfo& route, std::uint32_t number)
{
    SendRequest(*route.serialRequest, ScaleCommand::RequestOne, route.table, &number);
}

void CLinkFrames::SendPresetAllRequest()
{
    const DataKindInfo& preset = KindInfo(DataKind::Preset);
    SendRequest(*preset.serialAllRequest, ScaleCommand::RequestAll, preset.table, nullptr);
}

void CLinkFrames::SendPresetRequest()
{
    const auto page = static_cast<std::uint32_t>(Rows().presetReadPage);
    SendRequest(W::PreRequest, ScaleCommand::RequestOne, TableCode::Preset, &page);
}

void CLinkFrames::SendResultRead(DataKind kind)
{
    const DataKindInfo& read = KindInfo(kind);
    // Kinds that are not result reads send nothing.
    if (!IsResultRead(kind))
        return;
    // The whole-scale totals are one record, asked for as number 1.
    const std::uint32_t one = 1;
    // ResultAll uses the all-request step but asks for one record; the other result kinds ask for
    // all.
    if (kind == DataKind::ResultAll)
        SendRequest(*read.serialAllRequest, ScaleCommand::RequestOne, read.table, &one);
    else
        SendRequest(*read.serialAllRequest, ScaleCommand::RequestAll, read.table, nullptr);
}

void CLinkFrames::SendScaleInfo()
{
    // Scale info and root info are built from the first row only.
    Send(W::SelectScaleInformation, ScaleCommand::Record, BuildScaleInfoRecord(RowAt(0)), FrameScaleId());
}

void CLinkFrames::SendScaleRootInfo()
{
    Send(W::SelectScaleRootInformation, ScaleCommand::Record, BuildScaleRootInfoRecord(RowAt(0)),
        FrameScaleId());
}

void CLinkFrames::SendResetScale()
{
    Send(W::ResetScale, ScaleCommand::ResetScale, {}, FrameScaleId());
}
