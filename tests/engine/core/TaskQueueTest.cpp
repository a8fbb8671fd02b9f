// The headless platform's task queue: work off the main thread whose results come back through
// the world's main-thread queue, and "background work still running" as a property of the queue;
// a task's lines held for the main thread.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/headless/ThreadTaskQueue.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using platform::ThreadTaskQueue;

namespace {

// Holds the tasks that wait on it until it is opened.
struct Latch {
    // Guards open, which the waiting tasks and the opening thread share.
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    void Wait() {
        std::unique_lock lock(mutex);
        // The condition is checked before sleeping and after each wake-up, so a task that arrives
        // after Open passes straight through and a spurious wake-up doesn't release one early.
        cv.wait(lock, [&] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that a waiter can't check the flag, miss the notification and
            // then sleep on. It is never reset, so an opened latch stays open.
            open = true;
        }
        cv.notify_all();
    }
};

TEST(TaskQueueTest, PendingCountsQueuedAndRunningTasksUntilTheyEnd) {
    for (int workers : {0, 1, 3}) {
        ThreadTaskQueue queue(workers);
        EXPECT_EQ(queue.Pending(), 0u);
        EXPECT_TRUE(queue.WaitIdle(std::chrono::milliseconds(0)));
        if (workers == 0) {
            // Without workers a task runs at once on the caller.
            const auto caller = std::this_thread::get_id();
            std::thread::id ranOn;
            queue.Run([&] { ranOn = std::this_thread::get_id(); });
            EXPECT_EQ(ranOn, caller);
            EXPECT_EQ(queue.Pending(), 0u);
            continue;
        }
        Latch latch;
        std::atomic<int> done{0};
        for (int i = 0; i < 4; ++i)
            queue.Run([&] {
                latch.Wait();
                ++done;
            });
        // All four tasks are blocked on the latch or still queued behind those that are. With one
        // worker that is one running and three waiting, with three workers three and one; the
        // count is 4 either way.
        EXPECT_EQ(queue.Pending(), 4u) << workers;
        EXPECT_FALSE(queue.WaitIdle(std::chrono::milliseconds(5))) << workers;
        latch.Open();
        // The tasks use latch and done by reference, and both leave scope before the queue does,
        // so this wait has to see every task end first.
        EXPECT_TRUE(queue.WaitIdle(std::chrono::seconds(10))) << workers;
        EXPECT_EQ(done.load(), 4) << workers;
        EXPECT_EQ(queue.Pending(), 0u) << workers;
    }
}

TEST(TaskQueueTest, OneWorkerRunsTasksInOrderAndGoingAwayFinishesTheQueuedOnes) {
    std::vector<int> order;
    std::mutex mutex;
    {
        ThreadTaskQueue queue(1);
        Latch latch;
        // Occupies the only worker, so the twenty tasks pile up in the queue before the first of
        // them can run.
        queue.Run([&] { latch.Wait(); });
        for (int i = 0; i < 20; ++i)
            queue.Run([&, i] {
                // i is captured by value because the loop variable has moved on by the time the
                // task runs. The list and its mutex live outside the block, so they are still
                // there while the queue works off its tasks on the way out.
                std::lock_guard lock(mutex);
                order.push_back(i);
            });
        latch.Open();
    }  // the queued tasks still run: work handed over is never dropped
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(TaskQueueTest, ATaskThatThrowsIsLoggedAndTheQueueGoesOn) {
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);
    ThreadTaskQueue queue(1);
    queue.Run([] { throw std::runtime_error("disk on fire"); });
    std::atomic<bool> ran{false};
    // With a single worker this task can only run if that worker outlived the exception of the one
    // before.
    queue.Run([&] { ran = true; });
    ASSERT_TRUE(queue.WaitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(ran.load());
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("[TaskQueue] A task failed: disk on fire"));
    engine::Log::SetConsoleEnabled(true);
}

TEST(TaskQueueTest, AResultPostedByATaskRunsOnTheMainThreadInTheNextFrame) {
    test::TestWorld tw;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id taskThread, resultThread;
    uint64_t resultFrame = 0;
    engine::World& world = tw.world;
    tw.headless.tasks.Run([&] {
        taskThread = std::this_thread::get_id();
        // Called from the worker, this only hands the function over; it runs during the main
        // thread's next tick. It writes to the test's locals by reference, which works because the
        // test is still in scope when it ticks.
        world.Post([&] {
            resultThread = std::this_thread::get_id();
            resultFrame = engine::Time::frameCount();
        });
    });
    ASSERT_TRUE(tw.headless.tasks.WaitIdle(std::chrono::seconds(10)));
    EXPECT_NE(taskThread, mainThread);
    tw.Tick();
    EXPECT_EQ(resultThread, mainThread);
    // The frame number seen by the result equals the one after the tick, so the counter has
    // advanced before posted functions run.
    EXPECT_EQ(resultFrame, engine::Time::frameCount());
}

TEST(TaskQueueTest, ATaskHoldsItsLinesForTheMainThreadToWriteWhereItTakesTheResult) {
    test::TestWorld tw;
    engine::World& world = tw.world;
    engine::Log::Info("before");
    tw.headless.tasks.Run([&] {
        std::vector<engine::CaptureSink::Entry> lines;
        {
            engine::LogHold hold;
            engine::Log::Info("task {0}", 1);
            {
                engine::LogHold inner;
                engine::Log::Error("not taken");  // goes to the outer hold when the inner one ends
            }
            // The inner hold has ended by now, so its error line has joined this one, and both
            // lines leave together. A line logged after this call is no longer part of the result.
            lines = hold.Take();
            engine::Log::Warn("left in the hold");  // written when the hold ends
        }
        world.Post([lines] { engine::LogHold::WriteAll(lines); });
    });
    ASSERT_TRUE(tw.headless.tasks.WaitIdle(std::chrono::seconds(10)));
    EXPECT_THAT(tw.log.Lines(), ::testing::ElementsAre("before", "left in the hold"));
    engine::Log::Info("main");
    tw.Tick();
    // The taken lines come after "main" although they were logged earlier, because they are
    // written in the tick that runs the posted function. The check below shows that a held line
    // also keeps its level.
    EXPECT_THAT(tw.log.Lines(), ::testing::ElementsAre("before", "left in the hold", "main", "task 1", "not taken"));
    EXPECT_EQ(tw.log.Sink().Lines(engine::LogLevel::Error), std::vector<std::string>{"not taken"});
}

}  // namespace
