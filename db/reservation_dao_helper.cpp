/*
 * Wraps the base helper so that open and query failures come back as FALSE with the engine's text,
 * instead of escaping as exceptions.
 */
#include "db/reservation_dao_helper.h"

#include "platform/base/exception.h"

BOOL CReservationDaoHelper::OpenDatabase(CString path)
{
    m_openError = CString();
    try {
        CDaoHelper::OpenDatabase(path);
        return TRUE;
    } catch (CException* e) {
        m_openError = TakeErrorText(e);
        ReportDaoError(m_openError);
        return FALSE;
    }
}

BOOL CReservationDaoHelper::ReadValues(const CString& sql, CString& values, CString& error)
{
    const QueryResult result = Query(sql);
    if (!result.ok) {
        ReportDaoError(result.error);
        error = result.error;
        return FALSE;
    }
    // No rows gives kDbNoRows; otherwise each row's JoinRow text is appended in order.
    values = result.rows.empty() ? CString(kDbNoRows) : CString();
    for (const auto& row : result.rows)
        values += JoinRow(row, FALSE);
    return TRUE;
}
