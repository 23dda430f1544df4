#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "protocol/link_frame.h"
#include "tests/serial/serial_transfer_fixture.h"

// Every wait of a serial session met by every answer a scale may give out of
// turn: early, twice, stray, with a wrong sum, or meaning nothing there. After
// the stray answer the scale answers as usual; the walk ends either way, with
// the port closed, the buttons back and the active flag cleared.

namespace serialtest {
namespace {

struct Wait {
    const char* name;
    TransferCommand command;
    DataKind kind;
    TransferScope scope;
    std::size_t at; // index of the frame answered out of turn (0: the join)
    bool afterAck; // the stray follows the acknowledgement (the wait for records)
};

struct Stray {
    const char* name;
    Bytes bytes;
};

std::vector<Stray> Strays()
{
    SerialFrame join;
    join.join = true;
    join.bytes = BuildJoinFrame("07");
    return {
        { "ack", SerialReply::Frame("07", kAck, {}) },
        { "unknown refusal", SerialReply::Frame("07", kNak, { 0x34, 0x12 }) },
        { "no such item", SerialReply::Frame("07", kNak, { 0x28, 0x20 }) },
        { "record", SerialReply::Frame("07", kData, PluPayload(9, "x", 9)) },
        { "end of data", SerialReply::Frame("07", 0x0600, {}) },
        { "unknown command", SerialReply::Frame("07", 0x0777, { 1 }) },
        { "wrong sum", SerialReply::Frame("07", kAck, {}, 0, 0, true) },
        { "join reply", SerialReply::JoinReply(join).writes.front() },
    };
}

std::string WaitName(const ::testing::TestParamInfo<Wait>& param)
{
    std::string name;
    for (const char* c = param.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The frames sent from index from on, each once: a resend keeps its number, a
// second frame of the same kind has its own.
std::vector<std::string> Told(const std::vector<SerialFrame>& frames, std::size_t from)
{
    std::vector<std::string> told;
    for (auto f = frames.begin() + static_cast<std::ptrdiff_t>(from); f != frames.end(); ++f)
        told.push_back(Addressed({ *f }).front() + "#" + std::to_string(f->sequence));
    told.erase(std::unique(told.begin(), told.end()), told.end());
    return told;
}

class SerialStrayTest : public SerialTransferTest, public ::testing::WithParamInterface<Wait> { };

TEST_P(SerialStrayTest, EveryStrayAnswerStillEndsTheWalk)
{
    const Wait& wait = GetParam();
    m_screen->Engine().SetReplyTimeout(60);
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    m_screen->m_requestNumbers = { 1 };
    for (const Stray& stray : Strays()) {
        SCOPED_TRACE(stray.name);
        MessageBoxScript::Reset();
        SerialScaleModel model({ "07" });
        model.Put("07", PluPayload(1, "a", 1));
        std::atomic<std::size_t> seen { 0 }; // the line counts the frames of every case
        StartScript([&](const SerialFrame& frame, std::size_t) {
            if (seen++ != wait.at)
                return model.Answer(frame);
            SerialReply reply;
            if (wait.afterAck)
                reply.writes.push_back(SerialReply::Frame("07", kAck, {}));
            reply.writes.push_back(stray.bytes);
            return reply;
        });
        Run(wait.command, wait.kind, wait.scope, { Line("07") });
        ExpectWalkEnded();
        m_line.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, SerialStrayTest,
    ::testing::Values(Wait { "join", TransferCommand::Trans, DataKind::Item, TransferScope::All, 0, false },
        Wait { "clear", TransferCommand::Trans, DataKind::Item, TransferScope::All, 1, false },
        Wait { "record", TransferCommand::Trans, DataKind::Item, TransferScope::All, 2, false },
        Wait { "end", TransferCommand::Trans, DataKind::Item, TransferScope::All, 3, false },
        Wait { "reset", TransferCommand::Trans, DataKind::ScaleInfo, TransferScope::All, 2, false },
        Wait { "request", TransferCommand::Recv, DataKind::Item, TransferScope::Select, 1, false },
        Wait { "records", TransferCommand::Recv, DataKind::Item, TransferScope::Select, 1, true },
        Wait {
            "records of a whole read", TransferCommand::Recv, DataKind::Item, TransferScope::All, 1, true }),
    WaitName);

// A scale that refuses the end of every session is closed all the same.
TEST_F(SerialTransferTest, ARefusedEndStillClosesTheSession)
{
    StartScript([](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        if (f.command == kEndJoin)
            return SerialReply::Nak("07", 0x2025);
        return SerialReply::Ack("07");
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });
    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kClear, kRecord, kEndJoin }));
    ExpectWalkEnded();
}

// A scale that refuses its end, or leaves it unanswered once its resends are
// spent, is passed over as an end unanswered, one by one and in a broadcast:
// each scale is told the end once and the ending is the one of an answered end.
TEST_F(SerialTransferTest, ARefusedOrSpentEndIsToldOnceAndPassedOver)
{
    struct Fault {
        std::uint16_t refusal; // the NAK's code, 0 for none
        bool badThenSilent; // wrong sums to every resend, then silence
    };
    struct State {
        std::atomic<Fault> fault { Fault { 0, false } };
        std::atomic<int> ends { 0 }; // ENDJOIN frames to the first scale
    };
    const auto state = std::make_shared<State>(); // the line's script outlives a failed case
    const auto faulty
        = [](const SerialFrame& f) { return !f.join && f.command == kEndJoin && f.scaleId == "01"; };
    m_screen->Engine().SetReplyTimeout(500u * static_cast<UINT>(std::min(TestTimeScale(), 4)));
    SerialScaleModel model({ "01", "03" });
    model.SetRefusal([state, faulty](const SerialFrame& f) -> std::optional<std::uint16_t> {
        if (!faulty(f) || state->fault.load().refusal == 0)
            return std::nullopt;
        return state->fault.load().refusal;
    });
    model.SetCorrupt(
        [state, faulty](const SerialFrame& f) { return faulty(f) && state->fault.load().badThenSilent; });
    StartScript([state, faulty, answer = model.Script()](const SerialFrame& f, std::size_t n) {
        if (faulty(f) && ++state->ends > kSerialResendLimit && state->fault.load().badThenSilent)
            return SerialReply::Silence();
        return answer(f, n);
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    for (const BOOL oneByOne : { TRUE, FALSE }) {
        m_oneByOne = oneByOne;
        std::vector<std::string> answered;
        // None, a refusal, one of a code unknown (resent till spent), wrong sums.
        for (const Fault fault :
            { Fault { 0, false }, Fault { 0x2027, false }, Fault { 0x1234, false }, Fault { 0, true } }) {
            SCOPED_TRACE(testing::Message() << "one by one " << oneByOne << ", refusal " << fault.refusal
                                            << ", bad sums " << fault.badThenSilent);
            state->fault = fault;
            state->ends = 0;
            MessageBoxScript::Reset();
            const std::size_t before = Frames().size();
            Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("03") });
            if (HasFatalFailure())
                return;
            std::vector<std::string> ends;
            for (const std::string& told : Told(Frames(), before)) {
                if (told.starts_with("1024@"))
                    ends.push_back(told.substr(0, told.find('#')));
            }
            EXPECT_EQ(ends, (std::vector<std::string> { "1024@01", "1024@03" }));
            if (fault.refusal == 0 && !fault.badThenSilent)
                answered = Texts();
            EXPECT_EQ(Texts(), answered);
            ExpectWalkEnded();
        }
    }
}

// A flag left by the scale read before takes no record of the next scale for
// the answer to its request: the early record is not stored.
TEST_F(SerialTransferTest, EachScalesReadStartsWithItsRequestUnanswered)
{
    SerialScaleModel model({ "07", "08" });
    model.Put("07", PluPayload(1, "a", 1));
    model.Put("08", PluPayload(1, "b", 2));
    std::atomic<bool> early { true };
    StartScript([&](const SerialFrame& frame, std::size_t) {
        if (!frame.join && frame.scaleId == "08" && frame.command == kRequestOne && early.exchange(false))
            return SerialReply::Data("08", PluPayload(5, "early", 5));
        return model.Answer(frame);
    });
    m_screen->Engine().SetReplyTimeout(100);
    m_screen->m_requestNumbers = { 1 };
    Run(TransferCommand::Recv, DataKind::Item, TransferScope::Select, { Line("07"), Line("08") });
    ASSERT_EQ(m_screen->m_receivedPaths.size(), 2u);
    EXPECT_EQ(Rows(m_screen->m_receivedPaths[1].second, "SELECT [item_num], [item_name] FROM [Item]"),
        std::vector<std::string> { "1|b" });
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

// A stop that comes while the session already ends, its ENDJOIN, reset (or the
// broadcast's closing or reset pass) unanswered, ends it as without the stop:
// each scale is told the same frames once and the ending is the same.
TEST_F(SerialTransferTest, StopWhileTheEndIsAwaitedTellsTheEndOnce)
{
    struct Case {
        DataKind kind;
        std::uint16_t held; // answered only once the stop has been asked
        std::vector<CString> lines;
    };
    const Case cases[] = {
        { DataKind::Item, kEndJoin, { Line("07") } },
        { DataKind::Item, kEndJoin, { Line("01"), Line("03") } },
        { DataKind::ScaleInfo, kResetScale, { Line("07") } },
        { DataKind::ScaleInfo, kResetScale, { Line("01"), Line("03") } },
    };
    SerialScaleModel model({ "01", "03", "07" });
    std::mutex lock;
    std::condition_variable released;
    std::optional<std::uint16_t> hold;
    const auto setHold = [&](std::optional<std::uint16_t> command) {
        std::lock_guard<std::mutex> guard(lock);
        hold = command;
        released.notify_all();
    };
    StartScript([&, script = model.Script()](const SerialFrame& frame, std::size_t index) {
        std::unique_lock<std::mutex> guard(lock);
        released.wait_for(guard, TestDeadline(std::chrono::seconds(5)),
            [&] { return frame.join || hold != frame.command; });
        guard.unlock();
        return script(frame, index);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " to " << c.lines.size() << " scales");
        const bool item = c.kind == DataKind::Item;
        m_screen->SetDataRows(
            item ? ItemRows(2) : std::vector<std::vector<std::string>> { { "1", "2", "3" } });
        const TransferScope scope = item ? TransferScope::All : TransferScope::Select;
        MessageBoxScript::Reset();
        setHold(std::nullopt);
        std::size_t before = Frames().size();
        Run(TransferCommand::Trans, c.kind, scope, c.lines);
        const std::vector<std::string> unstopped = Texts();
        const std::vector<std::string> told = Told(Frames(), before);
        MessageBoxScript::Reset();
        before = Frames().size();
        setHold(c.held);
        Begin(TransferCommand::Trans, c.kind, scope, c.lines);
        ASSERT_TRUE(PumpUntil([&] {
            const std::vector<SerialFrame> frames = Frames();
            return std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end(),
                [&](const SerialFrame& f) { return !f.join && f.command == c.held; });
        }));
        m_screen->Transfer().Stop();
        setHold(std::nullopt);
        ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));

        EXPECT_EQ(Told(Frames(), before), told);
        EXPECT_EQ(Texts(), unstopped);
        if (item || c.lines.size() == 1) {
            ExpectWalkEnded();
        } else { // a broadcast of scale settings leaves the buttons to the screen
            EXPECT_EQ(m_screen->m_transferActive, 0);
            EXPECT_FALSE(m_screen->Engine().IsPortOpen());
        }
    }
    m_line.Stop(); // the script reads locals of this test
}

} // namespace
} // namespace serialtest
