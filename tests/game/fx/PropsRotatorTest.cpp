#include "game/fx/PropsRotator.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace pellora {
namespace {

TEST(PropsRotator, TurnsAboutItsLocalAxesInDegreesPerSecond) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* parent = scene.CreateGameObject("parent");
  parent->transform().SetEulerAngles({90, 0, 0});  // the windmill lies on its back
  engine::GameObject* blades = scene.CreateGameObject("blades", parent);
  blades->AddComponent<PropsRotator>()->speed = {0, 90, 0};
  runtime.Advance(1);
  // A quarter turn about its own up axis: its local forward now points along its local right.
  const glm::vec3 f = blades->transform().localRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 2e-3f);
  EXPECT_NEAR(f.z, 0, 2e-2f);
  EXPECT_NEAR(parent->transform().eulerAngles().x, 90, 1e-3f) << "the parent stays as it was";
}

}  // namespace
}  // namespace pellora
