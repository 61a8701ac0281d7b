/*
 * Launches jobs on a worker thread and checks which thread each callback runs on, when a job
 * counts as running, and how cancelling, throwing and destruction end it. ProbeJob spins in
 * Execute until a test sets release or cancellation is requested, and records what happened in
 * fields that the test thread polls. When Finished is due on the main thread, a test has to step
 * frames while it waits, which FramesUntil does.
 */
#include "game/kits/base/ThreadedJobExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace pellora {
namespace {

using namespace std::chrono_literals;

// Works until released or cancelled, checking its flag as a well-behaved job does.
class ProbeJob : public IThreadedJob {
 public:
  void Execute() override {
    executeThread = std::this_thread::get_id();
    started = true;
    while (!release && !IsCancellationRequested()) std::this_thread::sleep_for(1ms);
    sawCancellation = IsCancellationRequested();
    // Set after sawCancellation, so a test that has seen this flag can rely on the other one. It
    // also precedes the throw, so a failing job still counts as executed.
    executed = true;
    if (throwInExecute) throw std::runtime_error("disk on fire");
  }
  void Finished() override {
    // The id is stored before the atomic increment, which publishes the plain field to a test
    // thread waiting on finishedCount.
    finishedThread = std::this_thread::get_id();
    ++finishedCount;
  }

  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<bool> executed{false};
  std::atomic<bool> sawCancellation{false};
  std::atomic<int> finishedCount{0};
  // Not atomic, so set it before LaunchJob, while no worker can read it.
  bool throwInExecute = false;
  std::thread::id executeThread;
  std::thread::id finishedThread;
};

class ThreadedJobExecutorTest : public ::testing::Test {
 protected:
  ThreadedJobExecutorTest() : host(runtime.CreateScene("s").CreateGameObject("host")->AddComponent<Host>()) {}

  // Frames until `done`, with a little real time for the worker thread; false after two seconds.
  template <class Done>
  bool FramesUntil(Done done) {
    // Each pass sleeps at least 1 ms, so 2000 passes give the worker about two seconds. The final
    // call to done() counts a condition that the last frame fulfilled.
    for (int i = 0; i < 2000 && !done(); ++i) {
      runtime.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  struct Host : engine::Component {};
  // Must be declared before host, whose initializer creates a scene in it.
  engine::Runtime runtime;
  Host* host;
};

TEST_F(ThreadedJobExecutorTest, RunsOffTheMainThreadAndFinishesOnIt) {
  ThreadedJobExecutor executor(host);
  auto job = std::make_shared<ProbeJob>();
  executor.LaunchJob(job, true);
  job->release = true;
  ASSERT_TRUE(FramesUntil([&] { return job->finishedCount == 1; }));
  EXPECT_NE(job->executeThread, std::this_thread::get_id());
  EXPECT_EQ(job->finishedThread, std::this_thread::get_id());
  EXPECT_FALSE(executor.IsRunning(job));
  // Further frames would expose a second delivery.
  runtime.Advance(0.1);
  EXPECT_EQ(job->finishedCount, 1);
}

TEST_F(ThreadedJobExecutorTest, FinishedCanRunOnTheWorkerThread) {
  ThreadedJobExecutor executor(host);
  auto job = std::make_shared<ProbeJob>();
  executor.LaunchJob(job, false);
  job->release = true;
  // No frame is stepped here, so Finished cannot depend on the main loop.
  for (int i = 0; i < 2000 && job->finishedCount == 0; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(job->finishedCount, 1);
  EXPECT_EQ(job->finishedThread, job->executeThread);
}

TEST_F(ThreadedJobExecutorTest, CancelStopsTheJobCooperativelyAndNeverDeliversIt) {
  ThreadedJobExecutor executor(host);
  auto job = std::make_shared<ProbeJob>();
  executor.LaunchJob(job, true);
  // Ensures that the cancel reaches a job already inside Execute.
  ASSERT_TRUE(FramesUntil([&] { return job->started.load(); }));
  executor.CancelJob(job);
  // Cancelling ends the running state at once, even if the worker has yet to notice the request.
  EXPECT_FALSE(executor.IsRunning(job));
  ASSERT_TRUE(FramesUntil([&] { return job->executed.load(); }));
  EXPECT_TRUE(job->sawCancellation);
  runtime.Advance(0.2);
  EXPECT_EQ(job->finishedCount, 0);
}

TEST_F(ThreadedJobExecutorTest, ARunningJobCannotBeLaunchedAgain) {
  ThreadedJobExecutor executor(host);
  auto job = std::make_shared<ProbeJob>();
  executor.LaunchJob(job, true);
  // release is still false, so the first run is surely in progress.
  EXPECT_THROW(executor.LaunchJob(job, true), std::invalid_argument);
  job->release = true;
  ASSERT_TRUE(FramesUntil([&] { return job->finishedCount == 1; }));
  // Once ended it may run again.
  job->release = false;
  executor.LaunchJob(job, true);
  job->release = true;
  // The count carries over from the first run, so the second delivery makes it 2.
  ASSERT_TRUE(FramesUntil([&] { return job->finishedCount == 2; }));
}

TEST_F(ThreadedJobExecutorTest, AJobThatThrowsIsLoggedOnTheMainThreadAndNotFinished) {
  engine::LogCapture log;
  ThreadedJobExecutor executor(host);
  auto job = std::make_shared<ProbeJob>();
  job->throwInExecute = true;
  executor.LaunchJob(job, true);
  job->release = true;
  ASSERT_TRUE(FramesUntil([&] { return log.Contains(engine::LogType::Error, "disk on fire"); }));
  EXPECT_EQ(job->finishedCount, 0);
}

TEST_F(ThreadedJobExecutorTest, DestroyingTheExecutorCancelsAndWaitsForItsJobs) {
  auto job = std::make_shared<ProbeJob>();
  {
    ThreadedJobExecutor executor(host);
    executor.LaunchJob(job, true);
    ASSERT_TRUE(FramesUntil([&] { return job->started.load(); }));
  }
  // No frame has run since the executor was destroyed, so its destructor must itself have waited
  // for the worker to get this far.
  EXPECT_TRUE(job->executed);
  EXPECT_TRUE(job->sawCancellation);
  runtime.Advance(0.1);
  EXPECT_EQ(job->finishedCount, 0);
}

TEST(ThreadedJobExecutorHost, IsRequired) {
  EXPECT_THROW(ThreadedJobExecutor(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace pellora
