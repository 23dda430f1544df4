/*
 * Each call opens the reservation database, runs one statement for the row set by SetRow and
 * closes it again, so no connection outlives a call. A failed open makes ItemAt return kDbNoRows,
 * makes SetStatus do nothing, and makes CountItems report the items unread.
 */
#include "ethernet/reservation_book.h"

#include "db/store_paths.h"
#include "protocol/record_values.h"

namespace {

ReservationBook::ItemCount Unread(const CString& error)
{
    // Falls back to a fixed text when the engine gave none.
    return { false, 0, error.IsEmpty() ? CString("the reservation database could not be read") : error };
}

} // namespace

ReservationBook::ItemCount ReservationBook::CountItems()
{
    if (!m_dao.OpenDatabase(kReservationDatabase))
        return Unread(m_dao.OpenError());
    CString count;
    CString error;
    const BOOL read
        = m_dao.ReadValues(CountReservationItemsSql(m_row.Number(), m_row.managerId), count, error);
    m_dao.CloseDatabase();
    if (!read)
        return Unread(error);
    // An empty answer counts none.
    const std::int32_t items = count == kDbNoRows ? 0 : ScaleAtol(count.GetString());
    return { true, static_cast<std::size_t>(items), CString() };
}

CString ReservationBook::ItemAt(int index)
{
    CString text = kDbNoRows;
    if (m_dao.OpenDatabase(kReservationDatabase)) {
        text = m_dao.GetRecordAt(ReservationItemSql(m_row.managerId, m_row.Number()), index);
        m_dao.CloseDatabase();
    }
    return text;
}

void ReservationBook::SetStatus(const char* status)
{
    if (m_dao.OpenDatabase(kReservationDatabase)) {
        m_dao.Execute(ReservationStatusSql(status, m_row.managerId, m_row.Number(), m_row.address));
        m_dao.CloseDatabase();
    }
}

void ReservationBook::WriteReport(const CString& report)
{
    AppendReservationReport(ReservationReportLine(m_row, report));
}

void ReservationBook::Close(const CString& report)
{
    // The report line is written before the status, even when the database cannot open.
    WriteReport(report);
    const int period = m_row.Period();
    // A one-time run ends as kStatusOnceEnded and a daily one as kStatusDailyEnded; any other
    // period, such as kPeriodWeek, gets an empty status.
    SetStatus(
        period == kPeriodOnce ? kStatusOnceEnded : (period == kPeriodEveryDay ? kStatusDailyEnded : ""));
}

CString ReservationBook::Named(const CString& text) const
{
    return CString::Formatted("Reservation %ld to %s: ", m_row.Number(), m_row.address) + text;
}
