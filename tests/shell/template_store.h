#pragma once
// Whether a store was written from an embedded template: the template's
// tables under a salt (its first 16 bytes) of its own.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "db/dao_helper.h"
#include "platform/base/resource.h"
#include "platform/dao/dao_recordset.h"
#include "tests/support/temp_data_root.h"

inline std::string TemplateBytes(UINT id)
{
    const std::span<const std::uint8_t> bytes = AfxGetResource("MDB", id);
    return std::string(bytes.begin(), bytes.end());
}

// The names of the tables the store at native holds, read through the engine.
inline std::vector<CString> StoreTables(const std::string& native)
{
    CDaoDatabase db;
    db.Open(native.c_str(), FALSE, FALSE, kStoreDatabaseConnect);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, "SELECT [name] FROM [sqlite_master] WHERE [type] = 'table' ORDER BY [name]");
    std::vector<CString> names;
    for (; !rs.IsEOF(); rs.MoveNext())
        names.push_back(rs.GetFieldValue(0).bstrVal);
    return names;
}

inline testing::AssertionResult MadeFromTemplate(const std::string& native, UINT id)
{
    const std::string made = TempDataRoot::ReadAll(native);
    if (made.size() < 16 || made.substr(0, 16) == TemplateBytes(id).substr(0, 16))
        return testing::AssertionFailure() << native << " begins as the template does";
    const std::string copy = native + ".template";
    TempDataRoot::WriteAll(copy, TemplateBytes(id));
    const bool same = StoreTables(native) == StoreTables(copy);
    std::remove(copy.c_str());
    if (!same)
        return testing::AssertionFailure() << native << " holds other tables than template " << id;
    return testing::AssertionSuccess();
}
