/*
 * Turns mailbox step words into engine actions for each transfer mode, and NAK codes into the
 * result words that report them. SendAction holds the mapping shared by sending modes, and
 * ModeAction adds the steps only one mode frames. For a receive, ModeAction allows only the
 * session steps and requests, so a data or clear step in a receive does nothing.
 */
#include "serial/serial_steps.h"

using W = SerialWord;

namespace {

SerialAction SendAction(const CString& step)
{
    // Open, join and close get their own actions; a step in none of these lists yields None.
    if (step == W::Open)
        return SerialAction::Open;
    if (step == W::Join)
        return SerialAction::Join;
    if (step == W::Close)
        return SerialAction::Close;
    if (IsOneOf(step,
            { W::PluClear, W::PluData, W::PluSelectData, W::AddClear, W::AdvClear, W::LandAddClear,
                W::UserLabelClear, W::UserLabelData, W::UserLabelSelectData, W::SelectScaleInformation,
                W::SelectScaleRootInformation, W::EndJoin }))
        return SerialAction::Frame;
    if (IsOneOf(step,
            { W::AddData, W::AddSelectData, W::PreData, W::AdvData, W::AdvSelectData, W::LandAddData,
                W::LandAddSelectData }))
        return SerialAction::Data;
    return SerialAction::None;
}

} // namespace

bool IsRequestStep(const CString& step)
{
    return IsOneOf(step,
        { W::PluRequest, W::PluAllRequest, W::AddAllRequest, W::AddRequest, W::PreAllRequest, W::PreRequest,
            W::AdvAllRequest, W::AdvRequest, W::LandAddAllRequest, W::LandAddRequest, W::ResultAllReadStep,
            W::ResultItemAllReadStep, W::ResultItemDayReadStep, W::ResultDayReadStep,
            W::UserLabelAllRequest });
}

SerialAction ModeAction(std::optional<TransferCommand> mode, const CString& step)
{
    // Request steps reach SendAction here and come back as None, so a send never frames a request.
    if (mode == TransferCommand::Trans) {
        if (IsOneOf(step, { W::ResultAllClearStep, W::ResetScale }))
            return SerialAction::Frame;
        return SendAction(step);
    }
    if (mode == TransferCommand::Recv) {
        // In a receive, only open, join and close reach SendAction; the requests, REQUESTEND and
        // ENDJOIN are framed whole.
        if (IsOneOf(step, { W::Open, W::Join, W::Close }))
            return SendAction(step);
        if (IsRequestStep(step) || IsOneOf(step, { W::RequestEnd, W::EndJoin }))
            return SerialAction::Frame;
        return SerialAction::None;
    }
    if (mode == TransferCommand::BroadTrans) {
        // A broadcast frames its own start, status request, all-end-join and all-reset, and
        // otherwise uses the send mapping.
        if (IsOneOf(step, { W::BroadStart, W::BroadStatusRequest, W::AllEndJoin, W::AllReset }))
            return SerialAction::Frame;
        return SendAction(step);
    }
    // With no mode read, or any other mode, nothing is done.
    return SerialAction::None;
}

bool IsBroadcastDataStep(const CString& step)
{
    return IsOneOf(step,
        { W::PluClear, W::PluData, W::PluSelectData, W::AddClear, W::AddData, W::AddSelectData, W::PreData,
            W::AdvData, W::AdvSelectData, W::UserLabelClear, W::UserLabelData, W::UserLabelSelectData,
            W::LandAddData, W::LandAddSelectData });
}

std::optional<SerialWord> RefusalWord(NakCode code, bool broadcast)
{
    switch (code) {
    case NakCode::MemoryFull:
        // Each refusal has a separate broadcast word, picked by the flag.
        return broadcast ? W::BroadMemoryFull : W::MemoryFull;
    case NakCode::ProcessError:
        return broadcast ? W::BroadProcessError : W::ProcessError;
    case NakCode::DataLengthMiss:
        return broadcast ? W::BroadDataLengthMiss : W::DataLengthMiss;
    case NakCode::NoItem:
        // NoItem gets no result word here, the same as any code not listed.
        break;
    }
    return std::nullopt;
}
