#pragma once
// What the work screen benchmarks share: the machine's load average and an
// item store of a given number of rows.

#include <cstdio>
#include <string>

#include "db/general_dao_helper.h"
#include "db/item_schema.h"

// The machine's load average over 1, 5 and 15 minutes, as the kernel gives it.
inline std::string LoadAverage()
{
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    char text[128] = "unknown";
    if (file) {
        if (!std::fgets(text, sizeof text, file))
            std::snprintf(text, sizeof text, "unknown");
        std::fclose(file);
    }
    std::string load(text);
    const std::size_t third = load.find(' ', load.find(' ', load.find(' ') + 1) + 1);
    return load.substr(0, third);
}

// rows item rows: one, doubled until there are enough, the rest deleted.
inline bool FillItems(const CString& path, int rows)
{
    CGeneralDaoHelper helper;
    auto run = [&](const CString& sql) {
        helper.OpenDatabase(path);
        helper.Execute(sql);
    };
    const CString columns = ItemValueList() + ", [mg_id]";
    run("INSERT INTO [Item](" + columns
        + ") VALUES('123', '돼지고기 삼겹살', 'Pork belly', '2300', '0', '12', '1', '123456', '1', '0', '1', "
          "'0', '3', '5', '0', 'vexo')");
    for (int count = 1; count < rows; count *= 2)
        run("INSERT INTO [Item](" + columns + ") SELECT " + columns + " FROM [Item]");
    run(CString::Formatted("DELETE FROM [Item] WHERE [ID] > %d", rows));
    helper.OpenDatabase(path);
    const CString count = helper.GetValueAt("SELECT COUNT(*) FROM [Item]", 0);
    helper.CloseDatabase();
    return count == CString::Formatted("%d", rows);
}
