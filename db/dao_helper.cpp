/*
 * Runs SQL against one DAO database object, with a single mutex serialising every use of it. It
 * handles single statements, statement lists in one transaction, and SELECTs whose values are all
 * read into text rows by Query. The reader methods then join those rows with or without
 * kDbValueEnd after each value. Engine exceptions are caught as CException*, turned into text by
 * TakeErrorText (which also frees them) and shown by ReportDaoError only after the lock has been
 * released. VariantToText formats the common variant types and falls back to a table of type-code
 * names for the rest.
 */
#include "db/dao_helper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/store_paths.h"
#include "platform/base/exception.h"
#include "platform/base/resource.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"
#include "platform/wnd/core/msgbox.h"

namespace {

// Size of the buffer the engine's error text is fetched into, NUL included.
constexpr UINT kErrorTextBuffer = 255;

struct TypeNameEntry {
    unsigned code;
    const char* name;
};

// The printable name of each type code the engine's variants name.
constexpr TypeNameEntry kTypeNames[] = {
    { VT_EMPTY, "VT_EMPTY" },
    { VT_NULL, "VT_NULL" },
    { VT_I2, "VT_I2" },
    { VT_I4, "VT_I4" },
    { VT_R4, "VT_R4" },
    { VT_R8, "VT_R8" },
    { VT_CY, "VT_CY" },
    { VT_DATE, "VT_DATE" },
    { VT_BSTR, "VT_BSTR" },
    { VT_DISPATCH, "VT_DISPATCH" },
    { VT_ERROR, "VT_ERROR" },
    { VT_BOOL, "VT_BOOL" },
    { VT_VARIANT, "VT_VARIANT" },
    { VT_UNKNOWN, "VT_UNKNOWN" },
    { VT_I1, "VT_I1" },
    { VT_UI1, "VT_UI1" },
    { VT_UI2, "VT_UI2" },
    { VT_UI4, "VT_UI4" },
    { VT_I8, "VT_I8" },
    { VT_UI8, "VT_UI8" },
    { VT_INT, "VT_INT" },
    { VT_UINT, "VT_UINT" },
    { VT_VOID, "VT_VOID" },
    { VT_HRESULT, "VT_HRESULT" },
    { VT_PTR, "VT_PTR" },
    { VT_SAFEARRAY, "VT_SAFEARRAY" },
    { VT_CARRAY, "VT_CARRAY" },
    { VT_USERDEFINED, "VT_USERDEFINED" },
    { VT_LPSTR, "VT_LPSTR" },
    { VT_LPWSTR, "VT_LPWSTR" },
    { VT_FILETIME, "VT_FILETIME" },
    { VT_BLOB, "VT_BLOB" },
    { VT_STREAM, "VT_STREAM" },
    { VT_STORAGE, "VT_STORAGE" },
    { VT_STREAMED_OBJECT, "VT_STREAMED_OBJECT" },
    { VT_STORED_OBJECT, "VT_STORED_OBJECT" },
    { VT_BLOB_OBJECT, "VT_BLOB_OBJECT" },
    { VT_CF, "VT_CF" },
    { VT_CLSID, "VT_CLSID" },
};

// The type code's name, nullptr when it has none.
const char* TypeName(unsigned code)
{
    // Linear search that returns the first entry whose code matches. Combined codes carrying
    // VT_ARRAY or VT_BYREF never match.
    for (const TypeNameEntry& entry : kTypeNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

// "%e" as the Windows runtime prints it: at least three exponent digits.
CString ExponentText(double value)
{
    char buffer[64];
    // Example: 15.0 prints as "1.500000e+01" on a runtime that uses two exponent digits. e is 8
    // and the digits "01" are padded with one zero, giving "1.500000e+001".
    std::snprintf(buffer, sizeof buffer, "%e", value);
    CString text = buffer;
    const int e = text.FindOneOf("eE");
    if (e < 0 || e + 2 > text.GetLength())
        return text; // inf, nan
    const CString digits = text.Mid(e + 2);
    if (digits.GetLength() >= 3)
        return text;
    return text.Left(e + 2) + CString('0', 3 - digits.GetLength()) + digits;
}

// The decimal integer at the start of text (blanks and a sign allowed), 0 when none.
long long LeadingInteger(const CString& text)
{
    // Example: " -12abc" gives -12 and "abc" gives 0, because end stays at the start. An
    // out-of-range value gives strtoll's saturated result.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.GetString(), &end, 10);
    return end == text.GetString() ? 0 : value;
}

} // namespace

void GiveOlderStoreOwnSalt(const CString& path)
{
    constexpr std::size_t kSaltSize = 16;
    // Only the first kSaltSize bytes of the template resource are used. A resource shorter than
    // that leaves the file untouched, and the call's result is discarded.
    const std::span<const std::uint8_t> image = AfxGetResource(kDatabaseTemplateType, kItemTemplateId);
    if (image.size() < kSaltSize)
        return;
    try {
        (void)CDaoDatabase::GiveOwnSalt(path, kStoreDatabaseConnect, image.first(kSaltSize));
    } catch (CException* e) {
        e->Delete();
    }
}

// The database object exists from construction onward, and the m_database checks elsewhere guard
// only against it being null.
CDaoHelper::CDaoHelper()
    : m_database(std::make_unique<CDaoDatabase>())
{ }

CDaoHelper::~CDaoHelper() = default;

void CDaoHelper::OpenDatabase(CString path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_database->IsOpen())
        m_database->Close();
    // If Open throws, the lock_guard releases m_lock during unwinding, so the helper stays usable
    // after a failed open.
    m_database->Open(path, FALSE, FALSE, kStoreDatabaseConnect);
}

BOOL CDaoHelper::IsDatabaseOpen() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_database && m_database->IsOpen();
}

std::optional<DaoFileIdentity> CDaoHelper::OpenedFile() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_database ? m_database->GetFileIdentity() : std::nullopt;
}

void CDaoHelper::CloseDatabase()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_database)
        m_database->Close();
}

long CDaoHelper::GetRecordCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nRecordCount;
}

void CDaoHelper::Execute(CString sql)
{
    CString error;
    if (!ExecuteLocked(sql, FALSE, error))
        ReportDaoError(error);
}

BOOL CDaoHelper::ExecuteLocked(
    const CString& sql, BOOL closeAfter, CString& error, long* rowsChanged, long long* insertedId)
{
    // The whole statement, its counts and the optional close happen under one lock hold, so no
    // other thread's statement can change the affected-row count or inserted id in between.
    std::lock_guard<std::mutex> lock(m_lock);
    BOOL ok = TRUE;
    try {
        m_database->Execute(sql, kDbExecuteOptions);
        if (rowsChanged)
            *rowsChanged = m_database->GetRecordsAffected();
        if (insertedId)
            *insertedId = m_database->GetInsertedId();
    } catch (CException* e) {
        error = TakeErrorText(e);
        ok = FALSE;
    }
    // The close happens whether the statement succeeded or not.
    if (closeAfter)
        m_database->Close();
    return ok;
}

BOOL CDaoHelper::ExecuteAll(const std::vector<CString>& statements, std::vector<long>& changed,
    CString& error, const std::function<void(std::size_t run)>& step)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Sized up front, so a failure in BeginTrans still returns one zero per statement.
    changed.assign(statements.size(), 0);
    try {
        m_database->BeginTrans();
    } catch (CException* e) {
        error = TakeErrorText(e);
        return FALSE;
    }
    try {
        for (std::size_t i = 0; i < statements.size(); ++i) {
            m_database->Execute(statements[i], kDbExecuteOptions);
            changed[i] = m_database->GetRecordsAffected();
            // step runs with m_lock held. It must not call back into any locking method of this
            // helper, because std::mutex is not recursive.
            if (step)
                step(i + 1);
        }
        m_database->CommitTrans();
        return TRUE;
    } catch (CException* e) {
        error = TakeErrorText(e);
    }
    // After the rollback every count is zeroed again, because none of the statements reached the
    // file.
    RollBackLocked();
    changed.assign(statements.size(), 0);
    return FALSE;
}

void CDaoHelper::RollBackLocked()
{
    try {
        m_database->Rollback();
    } catch (CException* e) {
        e->Delete(); // the engine ended the transaction itself
    }
}

CString CDaoHelper::TakeErrorText(CException* e)
{
    // Zero-filled, so an exception that writes no message yields an empty string. The size
    // includes the terminating NUL.
    char buffer[kErrorTextBuffer] = {};
    e->GetErrorMessage(buffer, kErrorTextBuffer);
    // The message is copied into the buffer before the exception is deleted, and the exception
    // must not be used after this call.
    e->Delete();
    return CString(buffer);
}

void CDaoHelper::ReportDaoError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

CDaoHelper::QueryResult CDaoHelper::Query(const CString& sql)
{
    QueryResult result;
    std::lock_guard<std::mutex> lock(m_lock);
    // Reset first, so a failed query or an empty result leaves a count of 0.
    m_nRecordCount = 0;
    CDaoRecordset recordset(m_database.get());
    try {
        recordset.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, 0);
        const int fields = recordset.GetFieldCount();
        for (int i = 0; i < fields; ++i) {
            CDaoFieldInfo info;
            recordset.GetFieldInfo(i, info);
            result.fieldNames.push_back(info.m_strName);
        }
        if (!recordset.IsEOF())
            m_nRecordCount = recordset.GetRecordCount();
        while (!recordset.IsEOF()) {
            std::vector<CString> row;
            row.reserve(static_cast<std::size_t>(fields));
            for (int i = 0; i < fields; ++i)
                row.push_back(VariantToText(recordset.GetFieldValue(i)));
            result.rows.push_back(std::move(row));
            recordset.MoveNext();
        }
        recordset.Close();
    } catch (CException* e) {
        // Rows read before the failure are discarded. errorCode is filled only when the exception
        // is a CDaoException carrying error info, which ProbeQuery relies on.
        result = QueryResult();
        result.ok = FALSE;
        if (const auto* dao = dynamic_cast<CDaoException*>(e); dao && dao->m_pErrorInfo)
            result.errorCode = dao->m_pErrorInfo->m_lErrorCode;
        result.error = TakeErrorText(e);
        if (recordset.IsOpen())
            recordset.Close();
    }
    return result;
}

CString CDaoHelper::JoinRow(const std::vector<CString>& values, BOOL withSeparators)
{
    CString text;
    for (const CString& value : values) {
        // Example: {"a","b"} becomes "a" + kDbValueEnd + "b" + kDbValueEnd with separators, and
        // "ab" without.
        text += value;
        if (withSeparators)
            text += kDbValueEnd;
    }
    return text;
}

int CDaoHelper::ReadTable(CString sql)
{
    const QueryResult result = Query(sql);
    if (!result.ok) {
        ReportDaoError(result.error);
        return 1;
    }
    return result.rows.empty() ? 0 : 1;
}

CString CDaoHelper::RowText(const CString& sql, int index, BOOL withSeparators)
{
    const QueryResult result = Query(sql);
    if (!result.ok)
        ReportDaoError(result.error);
    if (!result.ok || result.rows.empty())
        return kDbNoRows;
    // A negative index means every row, each joined in turn. GetRecordAt and GetValueAt filter
    // negatives out before reaching this point.
    if (index < 0) { // every row
        CString text;
        for (const auto& row : result.rows)
            text += JoinRow(row, withSeparators);
        return text;
    }
    // An index past the last row yields an empty string, not kDbNoRows, so callers can tell "no
    // such row" from "no rows at all".
    if (static_cast<std::size_t>(index) >= result.rows.size())
        return CString();
    return JoinRow(result.rows[static_cast<std::size_t>(index)], withSeparators);
}

CString CDaoHelper::GetRecordAt(CString sql, int index)
{
    // A negative index returns an empty string without running the query.
    return index < 0 ? CString() : RowText(sql, index, TRUE);
}

CString CDaoHelper::GetValueAt(CString sql, int index)
{
    return index < 0 ? CString() : RowText(sql, index, FALSE);
}

CString CDaoHelper::GetFirstRow(CString sql)
{
    return RowText(sql, 0, TRUE);
}

CString CDaoHelper::GetValues(CString sql)
{
    return RowText(sql, -1, FALSE);
}

CString CDaoHelper::GetRows(CString sql)
{
    return RowText(sql, -1, TRUE);
}

double CDaoHelper::SumColumn(CString sql)
{
    const QueryResult result = Query(sql);
    if (!result.ok) {
        ReportDaoError(result.error);
        return 0;
    }
    double sum = 0;
    for (const auto& row : result.rows) {
        for (const CString& value : row)
            sum += static_cast<double>(LeadingInteger(value));
    }
    return sum;
}

int CDaoHelper::ProbeQuery(CString sql)
{
    const QueryResult result = Query(sql);
    if (result.ok)
        return 1;
    // Only the file-in-use error shows the engine's text; every other failure shows the fixed
    // message.
    if (result.errorCode == kDaoErrorFileInUse)
        ReportDaoError(result.error);
    else
        AfxMessageBox("File Open Error.", MB_OK);
    return 0;
}

CString CDaoHelper::VariantToText(const COleVariant& value)
{
    CString text;
    const unsigned code = value.vt;
    // VT_BOOL returns at once and skips the prefix handling below. Codes with no case and no table
    // entry, including those carrying VT_ARRAY or VT_BYREF, leave text empty here.
    switch (code) {
    case VT_EMPTY:
    case VT_NULL:
        text = "NULL";
        break;
    case VT_I2:
        text.Format("%hd", value.iVal);
        break;
    case VT_I4:
        text.Format("%d", value.lVal);
        break;
    case VT_R4:
        text = ExponentText(static_cast<double>(value.fltVal));
        break;
    case VT_R8:
        text = ExponentText(value.dblVal);
        break;
    case VT_CY:
        text = COleCurrency(value.cyVal).Format();
        break;
    case VT_DATE:
        text = COleDateTime(value.date).Format("%m %d %y");
        break;
    case VT_BSTR:
        text = value.bstrVal;
        break;
    case VT_BOOL:
        return value.boolVal ? "TRUE" : "FALSE";
    case VT_UI1:
        text.Format("0x%02hX", static_cast<unsigned short>(value.bVal));
        break;
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_VARIANT:
    case VT_UNKNOWN:
        text = TypeName(code);
        break;
    default:
        if (const char* name = TypeName(code))
            text = name;
        break;
    }
    // Example: VT_ARRAY|VT_I4 finds no name in the switch, becomes "Array of " and then gets
    // "VT_I4" appended from the base code. VT_ARRAY|VT_BYREF|VT_BSTR gives "Array of Pointer to
    // VT_BSTR".
    const bool array = (code & VT_ARRAY) != 0;
    const bool byRef = (code & VT_BYREF) != 0;
    if (array)
        text = "Array of ";
    if (byRef)
        text += "Pointer to ";
    const unsigned base = code & ~static_cast<unsigned>(VT_ARRAY | VT_BYREF);
    if (array || byRef) {
        if (const char* name = TypeName(base))
            text += name;
    }
    return text;
}
