/*
 * Counts the records a scale accepted during one session and builds the texts of its ending box.
 * NoteAccepted sets the count according to the kind of step reported, and Text and Complete
 * combine it with the walk state to name the scale or the broadcast. Start clears the count, the
 * certain mark, the reason and the short list, and is meant to run as each session begins.
 */
#include "serial/session_ending.h"

#include <initializer_list>

#include "protocol/serial_words.h"
#include "serial/table_routes.h"

using W = SerialWord;

void CSessionEnding::Start()
{
    m_nAcked = 0;
    m_certain.reset();
    m_strHow.Empty();
    m_strShortScales.Empty();
}

void CSessionEnding::NoteAccepted(const CString& step, int index)
{
    // A data step's index is already the count; a select-data step counts one more (index 4 gives
    // 5); pre-data and the scale-information selects count as one. Any other step leaves the count
    // unchanged.
    if (FindRoute(RouteStep::Data, step))
        m_nAcked = index;
    else if (FindRoute(RouteStep::SelectData, step))
        m_nAcked = index + 1;
    else if (IsOneOf(step, { W::PreData, W::SelectScaleInformation, W::SelectScaleRootInformation }))
        m_nAcked = 1;
}

bool CSessionEnding::CarriesRecord(const CString& step)
{
    // These are the same three groups NoteAccepted counts.
    return FindRoute(RouteStep::Data, step) || FindRoute(RouteStep::SelectData, step)
        || IsOneOf(step, { W::PreData, W::SelectScaleInformation, W::SelectScaleRootInformation });
}

void CSessionEnding::NoteShort(const CString& scale, const CString& what)
{
    // The first entry is added bare, and each later one after ", ".
    m_strShortScales += (m_strShortScales.IsEmpty() ? "" : ", ") + scale + " " + what;
}

CString CSessionEnding::Text(const CString& how, bool reading, int total, const CString& stored) const
{
    const CString scale = m_pWalk->GetBroadcastFlag()
        ? CString::Formatted("Broadcast to %d scales", m_pWalk->GetBroadcastCount())
        : m_pWalk->GetCurrentScaleLabel();
    if (reading)
        return CString::Formatted("%s: %s, receive incomplete: %s.", scale, how, stored);
    // When the send was cut to the cap, total is ignored: offered 120, cap 100, accepted 100 gives
    // "100 of 120 records sent: a scale takes at most 100."
    if (m_nOffered > m_nTaken)
        return CString::Formatted("%s: %s, %d of %d records sent: a scale takes at most %d.", scale, how,
            m_nAcked, m_nOffered, m_nTaken);
    return CString::Formatted("%s: %s, %d of %d records sent.", scale, how, m_nAcked, total);
}

CString CSessionEnding::Complete(bool reading, bool totalsClear, int total, const CString& stored) const
{
    // A completed read is named only in a walk over several scales, while a totals clear always
    // names its scale.
    if (reading)
        return Named("Trans Complete, " + stored + ".");
    if (totalsClear)
        return m_pWalk->GetCurrentScaleLabel() + ": Trans Complete";
    return Text("Trans Complete", false, total, stored);
}

CString CSessionEnding::Named(const CString& text) const
{
    return m_pWalk->GetScaleCount() > 1 ? m_pWalk->GetCurrentScaleLabel() + ": " + text : text;
}

const char* CSessionEnding::RefusalText(const CString& step, bool broadcast)
{
    struct Refusal {
        SerialWord word;
        SerialWord broadcastWord;
        const char* text;
    };
    static constexpr Refusal kRefusals[] = {
        { W::MemoryFull, W::BroadMemoryFull, "scale memory full" },
        { W::DataLengthMiss, W::BroadDataLengthMiss, "scale data length error" },
        { W::ProcessError, W::BroadProcessError, "scale process error" },
    };
    for (const Refusal& refusal : kRefusals) {
        // In a broadcast only the BROAD form matches, so a plain refusal word gives nullptr there.
        if (step == (broadcast ? refusal.broadcastWord : refusal.word))
            return refusal.text;
    }
    return nullptr;
}
