/*
 * Checks that a bear assigned to a slot on a moving train takes the slot's world position and
 * rotation after a frame, and that a frame after the bear is destroyed still runs.
 */
#include "game/fx/GummyBearSlot.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"

namespace pellora {
namespace {

TEST(GummyBearSlot, CarriesItsFollowerAndOutlivesIt) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* train = scene.CreateGameObject("train");
  engine::GameObject* slotObject = scene.CreateGameObject("slot", train);
  slotObject->transform().SetLocalPosition({0, 1, -2});
  auto* slot = slotObject->AddComponent<GummyBearSlot>();
  engine::GameObject* bear = scene.CreateGameObject("bear");
  slot->followerTransform = bear;

  // The 90 degree yaw turns the slot's offset (0, 1, -2) into (-2, 1, 0); added to the train's (5,
  // 0, 0) that gives (3, 1, 0).
  train->transform().SetPosition({5, 0, 0});
  train->transform().SetEulerAngles({0, 90, 0});
  runtime.Advance(runtime.FrameDuration());
  const glm::vec3 p = bear->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4f);
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  EXPECT_NEAR(glm::dot(bear->transform().rotation(), slotObject->transform().rotation()), 1, 1e-5f);

  runtime.DestroyImmediate(bear);
  runtime.Advance(0.1);  // the follower is gone: nothing to carry
}

}  // namespace
}  // namespace pellora
