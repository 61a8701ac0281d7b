/*
 * Checks a pool of component instances built from a template: filling, picking, returning at once
 * or later, and clearing. Instances move between a group for picked ones and a group for idle ones
 * under the host object, and the tests follow them by parent, active state and events.
 */
#include "game/resources/PoolImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.h"

using pellora::PoolImpl;

namespace {

class Marker : public engine::Component {};

class PoolImplTest : public ::testing::Test {
 protected:
  // The order of the members matters: the scene comes from the runtime, and the host from the
  // scene.
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::Component* host = scene.CreateGameObject("Host")->AddComponent<Marker>();
  engine::FunctionTemplate coin{"Coin", [](engine::GameObject& g) { g.AddComponent<Marker>(); }};
};

}  // namespace

TEST_F(PoolImplTest, FillsItsQueueAndMovesInstancesBetweenGroups) {
  PoolImpl<Marker> pool(&coin, 2, host);
  ASSERT_NE(pool.PoolParent(), nullptr);
  EXPECT_EQ(pool.PoolParent()->name(), "Coin Pool");
  EXPECT_EQ(pool.PoolParent()->parentObject(), &host->gameObject());
  EXPECT_EQ(pool.PickedParent()->name(), "Picked Coin");
  EXPECT_EQ(pool.InPoolParent()->name(), "In Pool Coin");
  EXPECT_EQ(pool.IdleCount(), 2);

  int picked = 0, returned = 0;
  pool.OnObjectPicked.Add([&](Marker*) { ++picked; });
  pool.OnObjectReturned.Add([&](Marker*) { ++returned; });
  Marker* a = pool.Pick();
  Marker* b = pool.Pick();
  // The two instances made in advance are out, so this third pick has to build one.
  Marker* c = pool.Pick();  // queue empty: a new instance
  EXPECT_EQ(c->gameObject().name(), "Coin instance");
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_TRUE(a->gameObject().activeInHierarchy());
  EXPECT_EQ(a->gameObject().parentObject(), pool.PickedParent());

  pool.Return(b);
  pool.Return(b);  // already idle: nothing
  EXPECT_EQ(returned, 1);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_EQ(b->gameObject().parentObject(), pool.InPoolParent());
  EXPECT_EQ(pool.Pick(), b);
  // Three first picks and the second one of b, whether the instance was new or idle.
  EXPECT_EQ(picked, 4);

  // The constructor has already initialised the pool, so a second Init is refused.
  EXPECT_THROW(pool.Init(), std::logic_error);
  EXPECT_THROW(PoolImpl<Marker>(nullptr, 1, host), std::invalid_argument);
  EXPECT_THROW(PoolImpl<Marker>(&coin, 1, nullptr), std::invalid_argument);
}

TEST_F(PoolImplTest, ReturnsLaterAndClears) {
  // Starts with nothing idle, so both picks build new instances.
  PoolImpl<Marker> pool(&coin, 0, host);
  Marker* a = pool.Pick();
  Marker* b = pool.Pick();
  pool.ReturnDelayed(a, 0.5f);
  // 0.4 s is short of the 0.5 s delay, and the next 0.2 s passes it.
  runtime.Advance(0.4);
  EXPECT_TRUE(a->gameObject().activeSelf());
  runtime.Advance(0.2);
  EXPECT_FALSE(a->gameObject().activeSelf());

  // A Ref tests false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<engine::GameObject> group(pool.PoolParent());
  pool.Clear();
  // Read before the next frame, by which the groups are gone; b was still picked, so Clear covers
  // instances in use too.
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_FALSE(pool.IsInit());
  runtime.Advance(1.0 / 60);
  EXPECT_FALSE(group);
  // Picking again initialises a new set of groups.
  EXPECT_NE(pool.Pick(), nullptr);
  EXPECT_TRUE(pool.IsInit());
}
