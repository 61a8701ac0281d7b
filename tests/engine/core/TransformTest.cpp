/*
 * Checks world and local poses through a parent, reparenting, change counts and lookup by path.
 * Each test builds its own runtime and scene, as it reaches transforms through game objects. The
 * pose tests set a value in one space and read it in the other.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Allows 1e-4 per component, since rotation from angles leaves rounding errors that exact equality
// would reject.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z << " vs " << b.x
                                                        << "," << b.y << "," << b.z;
}
}  // namespace

TEST(Transform, WorldAndLocalThroughAParent) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* parent = scene.CreateGameObject("parent");
  GameObject* child = scene.CreateGameObject("child", parent);
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 0, 1});

  // +Z of the parent points along world +X after a 90 degree turn about Y.
  ExpectNear(parent->transform().forward(), {1, 0, 0});
  // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's 10 to x
  // = 12.
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});

  child->transform().SetPosition({10, 0, 4});
  // The way back: the offset from the parent is (0, 0, 4), which turns back to (-4, 0, 0) and
  // halves to (-2, 0, 0).
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});
  ExpectNear(parent->transform().InverseTransformPoint({10, 0, 4}), {-2, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOnRequest) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  a->transform().SetPosition({5, 1, 0});
  b->transform().SetPosition({1, 2, 3});

  // With true the local position is recomputed as (1, 2, 3) - (5, 1, 0) = (-4, 1, 3), the value
  // that shows up as world position after detaching below.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 2, 3});
  EXPECT_EQ(b->transform().parent(), &a->transform());
  EXPECT_EQ(scene.roots().size(), 1u);

  b->transform().SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {-4, 1, 3});  // local values kept
  EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(Transform, MovingAParentBumpsTheChildsChangeCount) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b", a);
  auto before = b->transform().changeCount();
  // Reading the count does not change it, so the rise below comes from the parent's move.
  EXPECT_EQ(b->transform().changeCount(), before);
  a->transform().Translate({1, 0, 0});
  EXPECT_GT(b->transform().changeCount(), before);
}

TEST(Transform, FindByPathAndNeverUnderItsOwnChild) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b", a);
  GameObject* c = scene.CreateGameObject("c", b);
  EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
  EXPECT_EQ(a->transform().Find("b/x"), nullptr);
  // c lies below a, so this would close a loop; the call is refused and a stays without a parent.
  a->transform().SetParent(&c->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}
