/*
 * Checks a queue that takes actions from other threads and runs them on the main thread during a
 * frame. Each action is posted with a target and is dropped if that target is gone when its turn
 * comes. Instance finds the same executor again on later calls with the same runtime, even after
 * another scene was loaded.
 */
#include "game/kits/ads/EventExecutor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace pellora;

TEST(EventExecutor, RunsWhatAnotherThreadPostsOnTheMainThreadInTheNextFrame) {
  engine::Runtime runtime;
  EventExecutor& executor = EventExecutor::Instance(runtime);
  EXPECT_EQ(&EventExecutor::Instance(runtime), &executor);
  EXPECT_EQ(executor.gameObject().name(), EventExecutor::kObjectName);

  const std::thread::id mainThread = std::this_thread::get_id();
  auto target = std::make_shared<int>(0);
  auto gone = std::make_shared<int>(0);
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread sdk([&] {
    for (int i = 0; i < 3; ++i) {
      executor.ExecuteInUpdate(target, [&order, &ranOn, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
    }
    executor.ExecuteInUpdate(gone, [&order] { order.push_back(99); });
    // No target at all: skipped too.
    executor.ExecuteInUpdate({}, [&order] { order.push_back(100); });
  });
  // Joining first means that the posts are complete and that order is read by one thread alone.
  sdk.join();
  // The last owner lets go after the post but before the frame, so action 99 must not run; the
  // queue may not keep a target alive itself.
  gone.reset();
  EXPECT_TRUE(order.empty());  // nothing runs inside the post
  runtime.Advance(runtime.FrameDuration());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (std::thread::id id : ranOn) EXPECT_EQ(id, mainThread);
  EXPECT_EQ(executor.QueuedCount(), 0u);
}

TEST(EventExecutor, AnActionPostedWhileTheQueueRunsWaitsForTheNextFrame) {
  engine::Runtime runtime;
  EventExecutor& executor = EventExecutor::Instance(runtime);
  auto target = std::make_shared<int>(0);
  int runs = 0;
  executor.ExecuteInUpdate(target, [&] {
    ++runs;
    // Run in the same frame, an action that keeps posting itself would never let the frame end.
    executor.ExecuteInUpdate(target, [&runs] { ++runs; });
  });
  runtime.Advance(runtime.FrameDuration());
  EXPECT_EQ(runs, 1);
  runtime.Advance(runtime.FrameDuration());
  EXPECT_EQ(runs, 2);
}

TEST(EventExecutor, SurvivesTheLoadOfAnotherScene) {
  engine::Runtime runtime;
  runtime.CreateScene("Loading", 0);
  runtime.RegisterScene(1, "Game", [](engine::Scene&) {});
  EventExecutor* executor = &EventExecutor::Instance(runtime);
  runtime.LoadSceneAsync(1);
  runtime.Advance(0.1);
  EXPECT_EQ(&EventExecutor::Instance(runtime), executor);
}
