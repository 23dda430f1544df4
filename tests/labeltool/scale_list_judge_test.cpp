// Two tarnel on one scale list: each reads the list, makes its change (adds,
// deletes, mode changes) and saves it, at the same moment or one after the
// other. Whatever the order, no entry is lost without a word: a save that
// returns TRUE is in the file, one refused says why (the list changed, or
// its lock was held), and made again after a reload it is kept.

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <sstream>
#include <thread>

#include "labeltool/ini_file.h"
#include "tests/support/seeded_judge.h"
#include "tests/support/temp_data_root.h"

namespace {

constexpr const char* kList = "C:\\Zuvinf.ini";

enum class Change { Add, Delete, Mode };

// One program's change: on its own scales ("A..." or "B..."), so that the
// oracle knows what each save must leave.
struct ProgramChange {
    char owner;
    Change change;
    int scale; // the scale deleted or switched; the one added
};

struct ListTrial {
    int scales = 0; // each program's scales in the file at first
    bool together = true;
    ProgramChange changes[2];
};

CString Key(char owner, int scale)
{
    return CString::Formatted("%c%d", owner, scale);
}

void Apply(CIniFile& ini, const ProgramChange& c)
{
    const CString key = Key(c.owner, c.scale);
    switch (c.change) {
    case Change::Add:
        ini.SetValue("IP", key, CString::Formatted("10.0.%d.%d", c.owner, c.scale));
        ini.SetValue("MODE", key, "0");
        break;
    case Change::Delete:
        ini.DeleteKeys("IP", [&](const CString& k) { return k == key; });
        ini.DeleteKeys("MODE", [&](const CString& k) { return k == key; });
        break;
    case Change::Mode:
        ini.SetValue("MODE", key, "1");
        break;
    }
}

// The MODE each scale of the file has; a scale without its IP line counts as lost.
std::map<CString, CString> Entries()
{
    CIniFile ini;
    std::map<CString, CString> entries;
    if (!ini.Open(kList, FALSE, FALSE, TRUE, FALSE))
        return entries;
    for (const CString& key : ini.GetKeys("IP"))
        entries[key] = ini.GetValue("MODE", key, "-");
    return entries;
}

// One program: has read the list; changes and saves it; refused, it reads
// again and makes the change once more.
struct Program {
    explicit Program(const ProgramChange& c)
        : change(c)
    {
        (void)ini.Open(kList, FALSE, FALSE, TRUE, FALSE);
    }

    void Save()
    {
        Apply(ini, change);
        first = ini.Write(FALSE);
        if (first)
            return;
        told = ini.IsStale() || ini.IsBusy();
        (void)ini.Reload();
        Apply(ini, change);
        second = ini.Write(FALSE);
    }

    ProgramChange change;
    CIniFile ini;
    BOOL first = FALSE; // the first save's result
    BOOL told = FALSE; // a refused first save said why
    BOOL second = TRUE;
};

ListTrial Draw(JudgeDraw& draw)
{
    ListTrial t;
    t.scales = static_cast<int>(draw.Between(1, 4));
    t.together = draw.Chance(0.8);
    for (int p = 0; p < 2; ++p) {
        const Change change = draw.OneOf(std::vector<Change> { Change::Add, Change::Delete, Change::Mode });
        const int scale = change == Change::Add ? t.scales : static_cast<int>(draw.Between(0, t.scales - 1));
        t.changes[p] = { p == 0 ? 'A' : 'B', change, scale };
    }
    return t;
}

std::string Describe(const ListTrial& t)
{
    std::ostringstream out;
    out << t.scales << " scales each, " << (t.together ? "together" : "apart");
    for (const ProgramChange& c : t.changes)
        out << "; " << c.owner
            << (c.change == Change::Add             ? " adds "
                       : c.change == Change::Delete ? " deletes "
                                                    : " modes ")
            << c.scale;
    return out.str();
}

std::string RunTrial(const ListTrial& t)
{
    std::string text = "[SCALE]\r\n[IP]\r\n";
    std::map<CString, CString> expected;
    for (const char owner : { 'A', 'B' })
        for (int s = 0; s < t.scales; ++s) {
            text += Key(owner, s).Str() + "=10.0.0." + std::to_string(s) + "\r\n";
            expected[Key(owner, s)] = "0";
        }
    text += "[MODE]\r\n";
    for (const auto& [key, mode] : expected)
        text += key.Str() + "=" + mode.Str() + "\r\n";
    TempDataRoot::WriteAll(kList, text);

    Program a(t.changes[0]), b(t.changes[1]);
    if (t.together) {
        std::latch go(2);
        std::thread other([&] {
            go.arrive_and_wait();
            b.Save();
        });
        go.arrive_and_wait();
        a.Save();
        other.join();
    } else {
        a.Save();
        b.Save();
    }

    for (const Program* p : { &a, &b }) {
        if (!p->first && !p->told)
            return std::string("a refused save of ") + p->change.owner + " said nothing";
        if (!p->second)
            return std::string("the change of ") + p->change.owner + " made again was refused";
        const CString key = Key(p->change.owner, p->change.scale);
        if (p->change.change == Change::Delete)
            expected.erase(key);
        else
            expected[key] = p->change.change == Change::Mode ? "1" : "0";
    }
    const std::map<CString, CString> found = Entries();
    if (found != expected) {
        std::string got;
        for (const auto& [key, mode] : found)
            got += " " + key.Str() + "/" + mode.Str();
        return "the list holds" + got;
    }
    return "";
}

TEST(ScaleListJudge, TwoProgramsSavingOneListLoseNoEntryWithoutAWord)
{
    TempDataRoot root;
    RunSeededJudge("scale list", 200, { 3, 4, 5, 6 }, [](JudgeDraw& draw) {
        const ListTrial t = Draw(draw);
        return JudgeTrialResult { RunTrial(t), Describe(t) };
    });
}

} // namespace
