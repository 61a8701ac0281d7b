#include "engine/spline/SplineComputer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

TEST(SplineComputer, LocalPointsMoveWithTheObject) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("spline");
  GameObject* piece = scene.CreateGameObject("piece");
  piece->transform().SetPosition({10, 0, 5});
  piece->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto* computer = piece->AddComponent<SplineComputer>();
  computer->SetType(SplineType::Linear);
  computer->SetPoints({SplinePoint::At({0, 0, 0}), SplinePoint{{0, 0, 2}, {0, 0, 1}, {0, 0, 3}, {1, 0, 0}}});

  // World space (the default) hands the points back as they are.
  EXPECT_EQ(computer->GetPointsWorld()[1].position, glm::vec3(0, 0, 2));

  computer->SetSpace(SplineSpace::Local);
  const std::vector<SplinePoint> world = computer->GetPointsWorld();
  ASSERT_EQ(world.size(), 2u);
  // A quarter turn about Y takes local +Z to world +X.
  EXPECT_NEAR(glm::length(world[0].position - glm::vec3(10, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(world[1].position - glm::vec3(12, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(world[1].tangent - glm::vec3(11, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(world[1].tangent2 - glm::vec3(13, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(world[1].normal - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

  // The component is the spline: a circuit fills and queries it directly.
  EXPECT_NEAR(computer->CalculateLength(), 2.0, 1e-6);
  runtime.DestroyImmediate(piece);
}

}  // namespace
}  // namespace engine
