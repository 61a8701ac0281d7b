/*
 * Runs jobs made of coroutine tasks through an executor component living in a real engine runtime,
 * with time moved by hand through Advance. Finished tasks raise a shared counter, and job
 * callbacks mostly append their success flag to a list, so comparing the two shows whether a job
 * reported once, at the right moment and with the right result. The cases go from normal
 * completion through cancelling to destroying the executor. The last test needs no runtime: it
 * checks which arguments the job's constructor refuses.
 */
#include "game/kits/base/AsyncJobExecutorBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/kits/base/AsyncJob.h"

namespace pellora {
namespace {

// The counter goes up only after the wait, so a task cancelled or destroyed while waiting leaves
// it untouched.
engine::Sequence WaitFor(double seconds, int* ended) {
  co_await engine::Wait(seconds);
  ++*ended;
}

// There is nothing to wait for here; co_return is what makes the function a coroutine.
engine::Sequence EndAtOnce(int* ended) {
  ++*ended;
  co_return;
}

struct Results {
  std::vector<bool> calls;
};

class AsyncJobExecutorTest : public ::testing::Test {
 protected:
  AsyncJobExecutorTest() {
    executor = runtime.CreateScene("s").CreateGameObject("jobs")->AddComponent<AsyncJobExecutorBehaviour>();
  }

  // Tasks keep a pointer to the fixture's counter and the callback captures the fixture, so a job
  // must not run after the fixture is gone.
  std::shared_ptr<AsyncJob> Job(std::vector<double> durations) {
    std::vector<engine::Sequence> tasks;
    for (double seconds : durations) tasks.push_back(WaitFor(seconds, &ended));
    return std::make_shared<AsyncJob>(std::move(tasks),
                                      [this](bool success) { results.calls.push_back(success); });
  }

  engine::Runtime runtime;
  AsyncJobExecutorBehaviour* executor = nullptr;
  Results results;
  int ended = 0;
};

TEST_F(AsyncJobExecutorTest, CallsBackOnceAfterTheLastTask) {
  auto job = Job({0.1, 0.3, 0.2});
  executor->Execute(job);
  // At 0.25 s the 0.1 and 0.2 tasks have ended and the 0.3 one has not; the next step reaches 0.35
  // s and ends it.
  runtime.Advance(0.25);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(results.calls.empty());
  runtime.Advance(0.1);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(results.calls, std::vector<bool>{true});
  EXPECT_EQ(job->answerReceived(), 3u);
  EXPECT_EQ(executor->RunningJobCount(), 0u);
  runtime.Advance(1);
  EXPECT_EQ(results.calls.size(), 1u);
}

TEST_F(AsyncJobExecutorTest, ExecutingTheSameJobTwiceStartsItsTasksOnce) {
  auto job = Job({0.1});
  executor->Execute(job);
  executor->Execute(job);
  runtime.Advance(0.5);
  executor->Execute(job);  // finished: still not started again
  runtime.Advance(0.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(results.calls, std::vector<bool>{true});
}

TEST_F(AsyncJobExecutorTest, CancellingRunningTasksReportsFalseOnce) {
  auto job = Job({0.1, 1, 1});
  executor->Execute(job);
  runtime.Advance(0.2);
  executor->Cancel(job);
  // The false is expected before time moves again, so Cancel itself has to call back.
  EXPECT_EQ(results.calls, std::vector<bool>{false});
  runtime.Advance(2);
  EXPECT_EQ(ended, 1) << "cancelled tasks never resume";
  EXPECT_EQ(results.calls.size(), 1u);
  executor->Cancel(job);  // unknown by now: nothing happens
  EXPECT_EQ(results.calls.size(), 1u);
}

TEST_F(AsyncJobExecutorTest, TasksThatEndAtOnceCompleteTheJobInExecute) {
  std::vector<engine::Sequence> tasks;
  tasks.push_back(EndAtOnce(&ended));
  tasks.push_back(EndAtOnce(&ended));
  auto job = std::make_shared<AsyncJob>(std::move(tasks),
                                        [this](bool success) { results.calls.push_back(success); });
  executor->Execute(job);
  // Time is never advanced here: the callback must already have run when Execute returns.
  EXPECT_EQ(results.calls, std::vector<bool>{true});
  EXPECT_EQ(executor->RunningJobCount(), 0u);
}

TEST_F(AsyncJobExecutorTest, CallbackMayCancelAnotherJob) {
  auto slow = Job({5});
  // This callback records nothing itself, so the single false in the results is the slow job's. It
  // arrives while the executor is still handling the fast job's end, so its set of jobs must stand
  // a change at that point.
  auto fast = std::make_shared<AsyncJob>(WaitFor(0.1, &ended), [&](bool) { executor->Cancel(slow); });
  executor->Execute(slow);
  executor->Execute(fast);
  runtime.Advance(0.2);
  EXPECT_EQ(results.calls, std::vector<bool>{false});
}

TEST_F(AsyncJobExecutorTest, DestroyingTheExecutorEndsTasksWithoutCallingBack) {
  executor->Execute(Job({1}));
  runtime.Advance(0.1);
  // Unlike Cancel, which reports false, destroying the owning object drops the job silently.
  runtime.DestroyImmediate(&executor->gameObject());
  runtime.Advance(2);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(results.calls.empty());
}

TEST(AsyncJob, RejectsMissingArguments) {
  // Turns the exception into its text for comparison; an exception of another type would escape
  // and fail the test.
  auto failure = [](auto make) -> std::string {
    try {
      make();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "<no failure>";
  };
  int ended = 0;
  EXPECT_EQ(failure([] { AsyncJob job(std::vector<engine::Sequence>{}, [](bool) {}); }),
            "AsyncJob : Must be at least one Task");
  EXPECT_EQ(failure([&] { AsyncJob job(WaitFor(1, &ended), nullptr); }), "Object is null");
  EXPECT_EQ(failure([] { AsyncJob job(engine::Sequence{}, [](bool) {}); }), "Object is null");
}

}  // namespace
}  // namespace pellora
