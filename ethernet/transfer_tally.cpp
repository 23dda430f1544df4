/*
 * Builds the texts that report how far a TCP job got. ScaleLabel names the scale, and NamedForBox
 * puts that name in front when the order has several scales. Summary picks the wording by the
 * order's command and kind, and takes its counts from SentText or StoredText.
 */
#include "ethernet/transfer_tally.h"

CString ScaleLabel(const TransferJobScale& job)
{
    const OrderScale& scale = job.Scale();
    // A scale without a name is shown by its address alone.
    if (scale.name.IsEmpty())
        return scale.address;
    return CString::Formatted("%s (%s)", scale.name, scale.address);
}

CString NamedForBox(const TransferJobScale& job, const CString& text)
{
    return job.Order().scales.size() > 1 ? ScaleLabel(job) + ": " + text : text;
}

CString TransferTally::Summary(const TransferJobScale& job, const CString& how) const
{
    // A receive reports what was stored, an all-clear reports only that the totals stand, and any
    // other send reports its records.
    if (job.Order().command == TransferCommand::Recv)
        return CString::Formatted("%s: %s, receive incomplete: %s.", ScaleLabel(job), how, StoredText(job));
    if (job.Order().kind == DataKind::ResultAllClear)
        return CString::Formatted("%s: %s, the totals were not cleared.", ScaleLabel(job), how);
    CString text = CString::Formatted("%s: %s, %s.", ScaleLabel(job), how, SentText());
    if (unanswered)
        text += " 1 record was sent and not answered.";
    return text;
}

CString TransferTally::SentText() const
{
    // With a cap, the total is what was asked for: for example, offered 150 and cap 100 gives "N
    // of 150 records sent: a scale takes at most 100".
    const int total = static_cast<int>(cap > 0 ? offered : recordTotal);
    CString text = countKnown ? CString::Formatted("%d of %d records sent%s", static_cast<int>(recordsAcked),
                       total, certainOnly ? " for certain" : "")
                              : CString::Formatted("how many of %d records went through is not known", total);
    if (cap > 0)
        text += CString::Formatted(": a scale takes at most %d", cap);
    return text;
}

CString TransferTally::StoredText(const TransferJobScale& job) const
{
    CString text = stored == 0
        ? CString("no records stored")
        : CString::Formatted("%d record%s stored in %s", stored, stored == 1 ? "" : "s", job.DbPath());
    if (droppedCopies > 0)
        text += CString::Formatted("; %d cop%s the scale sent again %s not stored", droppedCopies,
            droppedCopies == 1 ? "y" : "ies", droppedCopies == 1 ? "was" : "were");
    return text;
}
