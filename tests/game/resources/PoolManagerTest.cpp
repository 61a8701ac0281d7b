/*
 * Exercises pooled spawning against a live scene: the fixture's manager lends instances of a
 * template, takes them back, and hands them out again. Spawning a template with no authored pool
 * creates one on demand, and a pool grows when its instances are in use. Idle instances are
 * inactive children of the manager, which is what the parent and active checks look for.
 * Destruction goes through the runtime, so those tests advance a frame before looking at the
 * result.
 */
#include "game/resources/PoolManager.h"

#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace resources_test;
using pellora::PoolManager;

namespace {

class PoolManagerTest : public ResourcesFixture {
 protected:
  engine::FunctionTemplate label{"Label", [](engine::GameObject& g) { g.AddComponent<InjectionProbe>(); }};
};

}  // namespace

TEST_F(PoolManagerTest, UnlistedTemplateGetsAPoolOfOneThatGrowsPerSimultaneousUse) {
  engine::GameObject* a = pools->Spawn(label, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(pools->FindPool(label), nullptr);
  EXPECT_EQ(pools->FindPool(label)->Count(), 1);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parentObject(), &pools->gameObject());
  EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
  // Built through the scene's container.
  EXPECT_EQ(a->GetComponent<InjectionProbe>()->injections, 1);

  engine::GameObject* b = pools->Spawn(label);
  EXPECT_NE(a, b);
  EXPECT_EQ(pools->FindPool(label)->Count(), 2);
  pools->Release(*a);
  EXPECT_FALSE(a->activeSelf());
  // The returned instance is reused before the pool grows: one of two is free, so the count stays
  // at 2, and the next spawn finds none free and makes it 3.
  EXPECT_EQ(pools->Spawn(label), a);
  EXPECT_EQ(pools->FindPool(label)->Count(), 2);
  EXPECT_NE(pools->Spawn<InjectionProbe>(label), nullptr);
  EXPECT_EQ(pools->FindPool(label)->Count(), 3);
}

TEST_F(PoolManagerTest, WarmsTheAuthoredPoolsWhenCreated) {
  engine::GameObject* object = scene.CreateGameObject("Pools2", nullptr, false);
  auto* manager = object->AddComponent<PoolManager>();
  // Each entry is a template, a warm-up flag and a warm-up count. They are set while the object is
  // inactive, because the pools are built when it is activated.
  manager->m_PoolDatas = {{&label, true, 4}, {&icon, false, 9}};
  object->SetActive(true);
  ASSERT_NE(manager->FindPool(label), nullptr);
  EXPECT_EQ(manager->FindPool(label)->Count(), 4);
  // With the flag off the count of 9 is ignored and the pool starts with one instance, so the
  // manager ends up with 4 + 1 = 5 children.
  EXPECT_EQ(manager->FindPool(icon)->Count(), 1);
  EXPECT_EQ(object->transform().childCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(object->transform().GetChild(i).gameObject().activeSelf());
}

TEST_F(PoolManagerTest, ReleaseAllTakesEveryInstanceBackForReuse) {
  engine::GameObject* elsewhere = scene.CreateGameObject("Map");
  std::vector<engine::GameObject*> lent;
  for (int i = 0; i < 3; ++i) lent.push_back(pools->Spawn(label));
  // One instance is moved away from the manager, so that ReleaseAll has to bring it back as well
  // as deactivate it.
  lent[1]->transform().SetParent(&elsewhere->transform());
  pools->ReleaseAll();
  for (engine::GameObject* instance : lent) {
    EXPECT_FALSE(instance->activeSelf());
    EXPECT_EQ(instance->parentObject(), &pools->gameObject());
  }
  engine::GameObject* again = pools->Spawn(label);
  EXPECT_NE(std::find(lent.begin(), lent.end(), again), lent.end());
  EXPECT_EQ(pools->FindPool(label)->Count(), 3);
}

TEST_F(PoolManagerTest, ReleasingAnObjectFromNoPoolLogsAndDestroysIt) {
  engine::Ref<engine::GameObject> stray(scene.CreateGameObject("Stray"));
  engine::LogCapture log;
  pools->Release(*stray);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "No pool contains the object: Stray"));
  // Destroy takes effect as the frame advances; after that the Ref tests false although the object
  // was never reset here.
  runtime.Advance(kFrame);
  EXPECT_FALSE(stray);
}

TEST_F(PoolManagerTest, AnInstanceDestroyedWithItsNewParentIsNeverHandedOutAgain) {
  engine::GameObject* map = scene.CreateGameObject("Map");
  engine::GameObject* a = pools->Spawn(label);
  a->transform().SetParent(&map->transform());
  runtime.Destroy(map);
  runtime.Advance(kFrame);
  engine::GameObject* b = pools->Spawn(label);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(b->parentObject(), &pools->gameObject());
}
