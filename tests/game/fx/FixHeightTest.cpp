/*
 * Puts a label under a carrier that climbs and tilts on each update, then checks that the label
 * keeps its starting height and stays upright while still being carried sideways.
 */
#include "game/fx/FixHeight.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"

namespace pellora {
namespace {

// Something that moves and tilts its object during Update, as a carrying parent would.
struct Bobber : engine::Component {
  void Update() override {
    transform().SetPosition(transform().position() + glm::vec3(1, 0.5f, 0));
    transform().Rotate({0, 0, 10});
  }
};

TEST(FixHeight, KeepsItsObjectLevelAtItsAuthoredHeightUnderAMovingParent) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* carrier = scene.CreateGameObject("carrier");
  carrier->AddComponent<Bobber>();
  engine::GameObject* label = scene.CreateGameObject("label", carrier);
  // The position must be set before FixHeight is added, since the height is recorded at that
  // point.
  label->transform().SetLocalPosition({0, 2, 1});
  auto* fix = label->AddComponent<FixHeight>();
  EXPECT_EQ(fix->m_OriginalHeight, 2);
  runtime.Advance(0.5);
  const glm::vec3 p = label->transform().position();
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_GT(p.x, 10) << "x and z follow the parent";
  // A w of 1 means no rotation, so none of the carrier's tilt of 10 degrees per update reaches the
  // label.
  const glm::quat r = label->transform().rotation();
  EXPECT_NEAR(r.w, 1, 1e-5f);
}

}  // namespace
}  // namespace pellora
