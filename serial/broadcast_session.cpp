/*
 * Runs a broadcast session over the serial link as a chain of passes. Each pass sends one frame
 * per scale and moves on when that scale's report comes back: joins over the chosen scales,
 * broadcast starts over the joined ones, then the link's record sends, status requests, closing
 * end-joins and, after a scale selection, resets. OnReply is the entry point: it handles join and
 * retry failures, lets OnPass advance the current pass, and hands other steps to the link.
 */
#include "serial/broadcast_session.h"

#include <algorithm>

#include "serial/serial_trans_engine.h"

using W = SerialWord;

CBroadcastSession::CBroadcastSession(CBroadcastLink& link, CLinkFrames& frames, CSessionEnding& ending)
    : m_link(link)
    , m_frames(frames)
    , m_ending(ending)
{ }

void CBroadcastSession::SetOwner(CSerialTransEngine* engine, const CSerialWalkState* walk)
{
    m_pEngine = engine;
    m_pWalk = walk;
    m_scales.SetWalk(walk);
}

void CBroadcastSession::OnReply(const LinkMailbox& box)
{
    // Only reports drive the session; other replies are ignored.
    if (box.reply != W::Report)
        return;
    if (box.status == W::BroadJoinError) {
        // The scale that did not join is told the end, and passed over.
        m_frames.Send(W::EndJoin, ScaleCommand::EndJoin, {}, m_pWalk->GetBroadcastScaleId(m_scales.Index()));
        if (!StepPass(&CBroadcastSession::SendJoin))
            StartPass(&CBroadcastSession::SendBroadStart);
        return;
    }
    if (box.status == W::BroadThreeTimeError) {
        m_ending.SetHow("No answer (" + box.status + ")");
        StartClosingPass();
        m_pWalk->Boxes().JobMessageBox(box.status, MB_OK);
        return;
    }
    // An ALL_ENDJOIN refused or left unanswered (the engine reports no other
    // step so): that scale is done all the same.
    const bool endUnanswered = box.status == W::AllEndJoin;
    // Any other failed status leaves the session waiting as it is.
    if (box.status != W::Ok && !endUnanswered)
        return;
    // Pass steps come first; record-send steps belong to the link.
    if (OnPass(box) || m_link.OnRecordSent(box.step)) {
        // The next frame went, or the session ended.
    } else if (box.step == W::SelectScaleInformation || box.step == W::SelectScaleRootInformation) {
        StartPass(&CBroadcastSession::SendAllReset); // accepted as OnRecordSent noted
    } else if (const char* text = CSessionEnding::RefusalText(box.step, true)) {
        m_ending.SetHow(CString("Trans Failed (") + text + ")");
        StartClosingPass();
        m_pWalk->Boxes().JobMessageBox(text, MB_OK);
    }
}

bool CBroadcastSession::OnPass(const LinkMailbox& box)
{
    const CString& step = box.step;
    if (step == W::Open) {
        // The open reply begins the join pass at the first chosen scale.
        SendJoin(m_scales.StartJoins());
    } else if (step == W::Join) {
        m_scales.Joined();
        if (!StepPass(&CBroadcastSession::SendJoin))
            StartPass(&CBroadcastSession::SendBroadStart);
    } else if (step == W::BroadStart) {
        if (!StepPass(&CBroadcastSession::SendBroadStart)) {
            // After the last start, the pass index is cleared before the link sends the first
            // record.
            m_scales.EndPass();
            m_link.StartFirstSend(box);
        }
    } else if (step == W::BroadStatusRequest) {
        const int index = m_scales.Index();
        CString told;
        // The status reply is judged against the records the ending counted as accepted; a
        // non-empty verdict marks the scale as short.
        const CString what
            = m_scales.StatusVerdict(m_pEngine->GetReceivedFrame(), index, m_ending.Accepted(), told);
        if (!what.IsEmpty())
            m_ending.NoteShort(m_scales.JoinedLabel(index), what);
        if (!StepPass(&CBroadcastSession::SendStatusRequest))
            StartClosingPass();
        if (!told.IsEmpty())
            m_pWalk->Boxes().JobMessageBox(told, MB_OK); // the pass goes on meanwhile
    } else if (step == W::AllEndJoin) {
        // The close ends the walk, which gives the buttons back.
        if (!StepPass(&CBroadcastSession::SendAllEndJoin))
            Finish();
    } else if (step == W::AllReset) {
        if (!StepPass(&CBroadcastSession::SendAllReset))
            Finish();
    } else {
        return false;
    }
    return true;
}

void CBroadcastSession::StartPass(IndexSender send)
{
    (this->*send)(m_scales.StartPass());
}

bool CBroadcastSession::StepPass(IndexSender send)
{
    const std::optional<int> next = m_scales.StepPass();
    // At the end of a pass nothing is sent; the caller chooses what follows.
    if (!next)
        return false;
    (this->*send)(*next);
    return true;
}

void CBroadcastSession::StartStatusPass()
{
    StartPass(&CBroadcastSession::SendStatusRequest);
}

void CBroadcastSession::StartClosingPass()
{
    if (m_scales.JoinedCount() < 1) {
        Finish(); // no session to end
        return;
    }
    StartPass(&CBroadcastSession::SendAllEndJoin);
}

// "Trans Complete" only when every chosen scale joined and took every record.
void CBroadcastSession::Finish()
{
    m_scales.EndPass();
    const CString missed = m_scales.NotJoined();
    const bool complete = m_ending.WentThrough() && m_ending.ShortScales().IsEmpty() && missed.IsEmpty();
    // The text is chosen by priority: the recorded failure, then short scales, then scales that
    // did not join. With 3 chosen and 2 joined that took every record, it reads Trans Complete on
    // 2 scales only, followed by the label of the scale that did not join.
    CString ending = m_link.EndingText("Trans Complete", false);
    if (!m_ending.WentThrough())
        ending = m_link.EndingText(m_ending.How(), false);
    else if (!m_ending.ShortScales().IsEmpty())
        ending = m_link.EndingText("Trans Failed (" + m_ending.ShortScales() + ")", false);
    else if (!missed.IsEmpty())
        ending = m_link.EndingText(
            CString::Formatted("Trans Complete on %d scales only", m_scales.JoinedCount()), false);
    if (!missed.IsEmpty())
        ending += " Not joined, sent nothing: " + missed + ".";
    // Anything short of complete shows with an exclamation icon.
    m_link.CloseAndTell({ { ending, complete ? MB_OK : MB_OK | MB_ICONEXCLAMATION } });
}

void CBroadcastSession::SendJoin(int index)
{
    m_frames.SendJoin(m_scales.Try(index));
}

void CBroadcastSession::SendBroadStart(int index)
{
    if (m_scales.JoinedCount() < 1) {
        m_ending.SetHow("No scale joined");
        Finish();
        return;
    }
    // Replies during the broadcast are taken as coming from the first joined scale.
    m_pEngine->SetBroadcastReplySource(m_scales.JoinedId(1));
    // The first byte is 1 for the first joined scale and 0 for the others.
    const std::uint8_t payload[] = { static_cast<std::uint8_t>(index == 1 ? 1 : 0), 0 };
    m_frames.Send(W::BroadStart, ScaleCommand::BroadStart, payload, m_scales.JoinedId(index));
}

void CBroadcastSession::SendStatusRequest(int index)
{
    m_frames.Send(W::BroadStatusRequest, ScaleCommand::BroadStatusRequest, {}, m_scales.JoinedId(index));
}

void CBroadcastSession::SendAllEndJoin(int index)
{
    m_frames.Send(W::AllEndJoin, ScaleCommand::EndJoin, {}, m_scales.JoinedId(index));
}

void CBroadcastSession::SendAllReset(int index)
{
    m_frames.Send(W::AllReset, ScaleCommand::ResetScale, {}, m_scales.JoinedId(index));
}
