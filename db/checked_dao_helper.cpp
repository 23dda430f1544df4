/*
 * Wraps the base helper's SELECT and execute calls so that an error is reported without leaving a
 * batch transaction open. BeginBatch starts a transaction and EndBatch commits it. ReportError
 * commits any open batch before showing its box and then reopens the batch. If that intermediate
 * commit fails, its text is kept in m_strLostBatch, so EndBatch returns FALSE even when its own
 * commit succeeds.
 */
#include "db/checked_dao_helper.h"

#include "platform/base/exception.h"

CCheckedDaoHelper::Lookup CCheckedDaoHelper::Select(const CString& sql, Rows* rows)
{
    CString error;
    const Lookup found = SelectQuiet(sql, rows, error);
    if (found == Lookup::Failed)
        ReportError(error);
    return found;
}

// Returns Missing when the query ran but returned no row. rows may be null when the caller only
// needs to know whether a row exists, and error is written only on Failed.
CCheckedDaoHelper::Lookup CCheckedDaoHelper::SelectQuiet(const CString& sql, Rows* rows, CString& error)
{
    QueryResult result = Query(sql);
    if (!result.ok) {
        error = result.error;
        return Lookup::Failed;
    }
    const Lookup found = result.rows.empty() ? Lookup::Missing : Lookup::Found;
    if (rows)
        *rows = std::move(result.rows);
    return found;
}

BOOL CCheckedDaoHelper::ExecuteChecked(const CString& sql)
{
    CString error;
    if (ExecuteLocked(sql, FALSE, error))
        return TRUE;
    ReportError(error);
    return FALSE;
}

void CCheckedDaoHelper::BeginBatch()
{
    m_strLostBatch.Empty();
    OpenBatch();
}

void CCheckedDaoHelper::OpenBatch()
{
    std::lock_guard<std::mutex> lock(m_lock);
    try {
        m_database->BeginTrans();
        m_bBatch = TRUE;
    } catch (CException* e) {
        e->Delete(); // no database: the statements run one by one
    }
}

BOOL CCheckedDaoHelper::EndBatch()
{
    CString error;
    if (!CommitBatch(error))
        ReportDaoError(error);
    // lost is set only when a commit made inside ReportError failed; those statements were rolled
    // back, so the batch as a whole cannot report success.
    const BOOL lost = !m_strLostBatch.IsEmpty();
    m_strLostBatch.Empty();
    return error.IsEmpty() && !lost;
}

BOOL CCheckedDaoHelper::CommitBatch(CString& error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bBatch)
        return TRUE;
    m_bBatch = FALSE;
    try {
        m_database->CommitTrans();
        return TRUE;
    } catch (CException* e) {
        error = TakeErrorText(e);
    }
    // Reached only when CommitTrans threw. m_bBatch is already FALSE, so a later EndBatch treats
    // the batch as closed.
    RollBackLocked();
    return FALSE;
}

void CCheckedDaoHelper::ReportError(const CString& text)
{
    // Read before CommitBatch clears m_bBatch, so the batch is reopened after the box only if one
    // was open.
    const BOOL batch = m_bBatch;
    CString error;
    if (!CommitBatch(error)) {
        m_strLostBatch = error;
        ReportDaoError(error);
    }
    ReportDaoError(text);
    if (batch)
        OpenBatch();
}
