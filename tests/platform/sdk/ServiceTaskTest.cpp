// Service tasks: continuations run on the main thread from the world's queue, never inline and
// never on the thread that completed the task.

#include "platform/sdk/ServiceTask.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Completes promises and follows their tasks through ContinueWith, to check when and on which
// thread a continuation runs. Completing a task only makes its continuation due; Tick then runs it
// from the queue on the calling thread. ContinueWith itself returns a task, which completes once
// the continuation has run and carries its return value.
class ServiceTaskTest : public test::WorldTest {};

TEST_F(ServiceTaskTest, ContinuationRunsFromTheQueueOfALaterFrame) {
    platform::ServicePromise<int> promise;
    int seen = 0;
    platform::ServiceTask<void> next =
        promise.Task().ContinueWith([&](const platform::ServiceTask<int>& t) { seen = t.Result(); });
    promise.SetResult(7);
    EXPECT_EQ(seen, 0) << "never inline";
    EXPECT_FALSE(next.IsCompleted());
    Tick();
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_FALSE(promise.SetResult(8)) << "a task completes once";
}

TEST_F(ServiceTaskTest, ContinuationOnACompletedTaskStillWaitsForTheQueue) {
    platform::ServiceTask<int> done = platform::CompletedTask(3);
    int seen = 0;
    // The lambda returns an int, so the new task is a ServiceTask<int>: 3 goes in, 6 comes out.
    platform::ServiceTask<int> doubled = done.ContinueWith([&](const platform::ServiceTask<int>& t) {
        seen = t.Result();
        return t.Result() * 2;
    });
    EXPECT_EQ(seen, 0);
    Tick();
    ASSERT_TRUE(doubled.IsCompleted());
    EXPECT_EQ(doubled.Result(), 6);
}

TEST_F(ServiceTaskTest, CompletionOnAWorkerRunsTheContinuationOnTheMainThread) {
    platform::ServicePromise<void> promise;
    std::thread::id ranOn;
    promise.Task().ContinueWith([&](const platform::ServiceTask<void>&) { ranOn = std::this_thread::get_id(); });
    // The worker completes its own copy of the promise; copies share one state, so the fault shows
    // through the original after the join.
    std::thread worker([promise] { promise.SetFault(); });
    worker.join();
    EXPECT_TRUE(promise.Task().IsFaulted());
    Tick();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ServiceTaskTest, EmptyTaskNeverCompletes) {
    platform::ServiceTask<int> empty;
    bool ran = false;
    // Continuing an empty task is allowed, but gives another empty task.
    platform::ServiceTask<void> next = empty.ContinueWith([&](const platform::ServiceTask<int>&) { ran = true; });
    Tick(3);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_FALSE(next.IsValid());
}

}  // namespace
