#include <gtest/gtest.h>

#include "tests/ethernet/transfer_jobs_fixture.h"

// The jobs going away while a job's thread waits on its scale: the thread is
// woken and joined before the job is freed (the sanitizer builds see a job
// freed under a running thread).

namespace {

using namespace transfertest;

TEST_F(TransferJobsTest, JobsDestroyedWhileAThreadReadsWaitForIt)
{
    ScaleMemory memory(ScaleMemory::Mode::Silent);
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    m_host.SetRows({ ItemRow(1, "A", 1) });
    // A thread freed under is seen in some runs only: several rounds.
    for (std::size_t round = 1; round <= 8; ++round) {
        if (!m_host.jobs)
            m_host.jobs = std::make_unique<CTransferJobs>(m_host, kFast);
        ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
        ASSERT_TRUE(
            PumpUntil([&] { return scale.Received().size() == round; }, std::chrono::milliseconds(8000)));
        m_host.jobs.reset();
        EXPECT_EQ(scale.Received().size(), round);
    }
}

} // namespace
