// Which records of a read are copies: a script of events ('r' a request for
// one record went again, 'w' a whole read went again, a letter a record, '.'
// the read's end) against the records stored and the copies counted.

#include <gtest/gtest.h>

#include <string>

#include "ethernet/read_copies.h"

namespace {

struct Stored {
    std::string records;
    int copies = 0;
};

void Store(Stored& out, const std::optional<ByteBuffer>& record)
{
    if (record)
        out.records += static_cast<char>(record->at(0));
}

Stored Play(const std::string& script)
{
    ReadCopies copies;
    Stored out;
    for (const char c : script) {
        if (c == 'r' || c == 'w') {
            copies.Resent(c == 'w');
        } else if (c == '.') {
            Store(out, copies.Release());
        } else {
            const ReadCopies::Outcome seen = copies.Take(ByteBuffer { static_cast<std::uint8_t>(c) });
            Store(out, seen.release);
            out.copies += seen.copies;
            if (seen.now == ReadCopies::Now::Record)
                out.records += c;
        }
    }
    return out;
}

TEST(ReadCopiesTest, OnlyWhatIsShownToBeACopyIsDropped)
{
    const struct {
        const char* script;
        const char* stored;
        int copies;
    } cases[] = {
        { "AAB.", "AAB", 0 }, // equal lines, nothing went again
        { "rAAB.", "AB", 1 }, // the resent request answered twice
        { "rAABB.", "ABB", 1 }, // later equal lines are lines of their own
        { "rrAAAB.", "AB", 2 }, // two resends owe two copies
        { "rABA.", "ABA", 0 }, // the copy must follow its record
        { "ABCwAB.", "ABC", 2 }, // the scale started the read over
        { "ABCwABC.", "ABC", 3 }, { "ABCwAD.", "ABCAD", 0 }, // one equal record is a line of its own
        { "ABCwA.", "ABCA", 0 }, // held to the end, then stored
        { "ABwBA.", "ABBA", 0 }, // a replay begins at the first record
    };
    for (const auto& c : cases) {
        const Stored got = Play(c.script);
        EXPECT_EQ(got.records, c.stored) << c.script;
        EXPECT_EQ(got.copies, c.copies) << c.script;
    }
}

} // namespace
