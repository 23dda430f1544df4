#pragma once
// One checked statement on a store, opened and closed for it.

#include "db/checked_dao_helper.h"

inline bool ExecuteOnStore(const char* path, const CString& sql)
{
    CCheckedDaoHelper dao;
    dao.OpenDatabase(path);
    const BOOL ok = dao.ExecuteChecked(sql);
    dao.CloseDatabase();
    return ok;
}
