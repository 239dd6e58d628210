// The thread, the pool and the terminator.
#include "frame/thread_pool.h"
#include "support/clock.h"

#include <csignal>
#include <gmock/gmock.h>

namespace rized::test {
namespace {

// Workers of the shape that the engines use. Their work lasts until `mayFinish` is set.
struct Crew {
    // Set at the start, so workers pass straight through unless a test clears it before signalling
    // them.
    std::atomic<bool> mayFinish = true;
    std::atomic<int> begun = 0;
    std::atomic<int> ended = 0;

    CTvnThreadPool::Routine routine()
    {
        return [this](CTvnTpThread& worker) {
            // Termination also wakes the wait, so the flag is checked afterwards and that wake-up
            // is not counted as begun work.
            while (worker.WaitForSignal(CTvnThread::kForever) && !worker.Terminated()) {
                ++begun;
                mayFinish.wait(false);
                worker.SetIdle();
            }
            ++ended;
        };
    }

    void letFinish()
    {
        mayFinish = true;
        // Storing the value does not wake a worker blocked in the atomic wait; the notification
        // does.
        mayFinish.notify_all();
    }
};

TEST(Thread, ABoundedWaitConsumesTheSignalOrSleepsItsTime)
{
    CTvnThread thread;
    thread.Signal();
    EXPECT_TRUE(thread.WaitForSignal(5000));
    // The first wait used up the earlier signal, so nothing is left for this one.
    EXPECT_FALSE(thread.WaitForSignal(0));
    EXPECT_EQ(sleptSoFar(), 0s);
    EXPECT_FALSE(thread.WaitForSignal(2500));
    EXPECT_EQ(sleptSoFar(), 2500ms);
}

TEST(Thread, RunsOneRoutineAtATimeAndIsJoinedByItsDestructor)
{
    // Declared outside the block because the routine still increments it while the destructor
    // joins.
    std::atomic<int> ended = 0;
    {
        CTvnThread thread;
        const auto routine = [&] {
            // The second wait finds the terminating signal spent.
            thread.WaitForSignal(CTvnThread::kForever);
            thread.WaitForSignal(CTvnThread::kForever);
            ++ended;
        };
        EXPECT_TRUE(thread.Create(routine));
        // Refused because the first routine is still waiting for its signal.
        EXPECT_FALSE(thread.Create(routine));
        thread.Terminate();
        EXPECT_EQ(ended, 1);

        EXPECT_TRUE(thread.Create(routine));
        // A new run starts with the flag left by Terminate cleared.
        EXPECT_FALSE(thread.Terminated());
    }
    EXPECT_EQ(ended, 2);
}

TEST(Thread, NeitherAnExceptionNorAnAlarmEndsTheProcess)
{
    CTvnThread thread;
    EXPECT_TRUE(thread.Create([] { throw std::bad_alloc{}; }));
    thread.WaitForTermination();
    EXPECT_EQ(std::raise(SIGALRM), 0);
    // Raised twice, since a handler that lasted for one delivery only would let the second alarm
    // kill the process.
    EXPECT_EQ(std::raise(SIGALRM), 0);
}

TEST(ThreadPool, GrowsToFifteenAndShrinksByJoining)
{
    Crew crew;
    CTvnThreadPool pool;
    pool.TerminateThreadsImmediate();
    EXPECT_TRUE(pool.AllThreadsIdle());

    pool.AdjustThreadCount(20, crew.routine());
    EXPECT_EQ(pool.threadCount(), 15U);
    pool.AdjustThreadCount(3, crew.routine());
    // Shrinking from 15 to 3 has joined 12 workers by the time the call returns.
    EXPECT_EQ(crew.ended, 12);

    crew.mayFinish = false;
    pool.EnableThreads();
    EXPECT_TRUE(eventually([&] { return crew.begun == 3; }));
    EXPECT_FALSE(pool.AllThreadsIdle());
    crew.letFinish();
    EXPECT_TRUE(eventually([&] { return pool.AllThreadsIdle(); }));

    pool.TerminateThreads();
    EXPECT_EQ(crew.ended, 15);
}

TEST(ThreadPool, RetiringDoesNotWaitButTheDestructorDoes)
{
    Crew crew;
    crew.mayFinish = false;
    {
        CTvnThreadPool pool;
        for (const int round : {1, 2}) {
            pool.AdjustThreadCount(12, crew.routine());
            pool.EnableThreads();
            // Round one's 12 workers are still blocked after being retired, so round two brings
            // the count to 24.
            EXPECT_TRUE(eventually([&] { return crew.begun == 12 * round; }));
            pool.TerminateThreadsImmediate();
            EXPECT_EQ(pool.threadCount(), 0U);
        }
        EXPECT_EQ(crew.ended, 0);
        pool.AdjustThreadCount(2, crew.routine());
        // Must come before the block closes, or the destructor would wait forever for the held
        // workers.
        crew.letFinish();
    }
    // Two rounds of 12, plus the last 2, which end without being given work.
    EXPECT_EQ(crew.ended, 26);
}

} // namespace
} // namespace rized::test
