/*
 * Checks in which order a pool hands out its items, when it grows and how it counts releases. The
 * factory numbers the items as they are made, so an item's value also gives its index in the pool.
 */
#include "game/resources/ObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

using pellora::ObjectPool;

namespace {

// The factory holds `made` by reference, so the counter must outlive the pool.
ObjectPool<int>::Factory Counter(int& made) {
  return [&made](ObjectPool<int>&) { return made++; };
}

}  // namespace

TEST(ObjectPool, ProbesRoundRobinFromTheLastItemHandedOut) {
  int made = 0;
  ObjectPool<int> pool(Counter(made), 3);
  ASSERT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.GetItem(), 0);
  EXPECT_EQ(pool.GetItem(), 1);
  pool.ReleaseItem(0);
  // The search starts after item 1, so item 2 comes before the freed item 0.
  EXPECT_EQ(pool.GetItem(), 2);
  EXPECT_EQ(pool.GetItem(), 0);
  EXPECT_EQ(pool.LastIndex(), 0);
  // All used: a new item is appended and the search position stays.
  EXPECT_EQ(pool.GetItem(), 3);
  EXPECT_EQ(pool.Count(), 4);
  EXPECT_EQ(pool.LastIndex(), 0);
  pool.ReleaseItem(2);
  pool.ReleaseItem(1);
  // Item 2 was freed first, but the search goes on from index 0 and meets 1 before it. Items 0, 1
  // and 3 are then in use.
  EXPECT_EQ(pool.GetItem(), 1);
  EXPECT_EQ(pool.CountUsedItems(), 3);
}

TEST(ObjectPool, ReleaseAllFreesEveryItemAndRepeatedReleasesCountOnce) {
  int made = 0;
  ObjectPool<int> pool(Counter(made), 2);
  pool.GetItem();
  pool.GetItem();
  pool.ReleaseItem(0);
  pool.ReleaseItem(0);
  EXPECT_EQ(pool.CountUsedItems(), 1);
  pool.ReleaseAll();
  EXPECT_EQ(pool.CountUsedItems(), 0);
  EXPECT_FALSE(pool.IsUsed(0));
  EXPECT_FALSE(pool.IsUsed(1));
  pool.GetItem();
  pool.GetItem();
  // Both freed items were handed out again, so the pool did not grow.
  EXPECT_EQ(pool.Count(), 2);
}

TEST(ObjectPool, IgnoresAnItemItDoesNotKnowWithAWarning) {
  int made = 0;
  ObjectPool<int> pool(Counter(made), 1);
  pool.GetItem();
  engine::LogCapture log;
  pool.ReleaseItem(42);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "This object pool does not contain the item provided: 42"));
  EXPECT_EQ(pool.CountUsedItems(), 1);
}
