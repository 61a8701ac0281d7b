#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/transport/ZiplineHelper.h"

using pellora::ZiplineHelper;

namespace {

struct ParabolaCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 end;
};

}  // namespace

// The bump is (1 - (2t - 1)^2) x height: straight up between level anchors (less than 0.1 apart in
// height), otherwise square to the cable in its vertical plane and on its upper side.
TEST(ZiplineHelper, BumpsUpBetweenLevelAnchorsAndSquareToASlopedCable) {
  const ParabolaCase cases[] = {
      {"level", {0, 2, 0}, {10, 2, 0}},
      {"almost level", {0, 2, 0}, {0, 2.05f, 10}},
      {"down", {0, 6, 0}, {10, 0, 5}},
      {"up", {0, 0, 0}, {-8, 5, 3}},
  };
  for (const ParabolaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 travel = c.end - c.start;
    const bool level = std::abs(travel.y) < 0.1f;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
      const glm::vec3 point = ZiplineHelper::SampleParabola(c.start, c.end, 2.0f, t);
      const glm::vec3 offset = point - (c.start + travel * t);
      const float bump = (1.0f - (2 * t - 1) * (2 * t - 1)) * 2.0f;
      EXPECT_NEAR(glm::length(offset), bump, 1e-4f) << "t " << t;
      if (bump < 1e-6f) continue;
      if (level) {
        EXPECT_NEAR(offset.x, 0, 1e-5f);
        EXPECT_NEAR(offset.z, 0, 1e-5f);
        EXPECT_GT(offset.y, 0);
      } else {
        EXPECT_NEAR(glm::dot(offset, travel), 0, 1e-3f) << "square to the cable";
        EXPECT_NEAR(glm::dot(glm::cross(travel, glm::vec3(travel.x, 0, travel.z)), offset), 0, 1e-3f)
            << "in the cable's vertical plane";
        EXPECT_GT(offset.y, 0) << "on the upper side";
      }
    }
  }
  // A negative height sags; a vertical cable has no plane to bend in.
  EXPECT_LT(ZiplineHelper::SampleParabola({0, 0, 0}, {10, 0, 0}, -1.5f, 0.5f).y, -1.49f);
  const glm::vec3 vertical = ZiplineHelper::SampleParabola({0, 0, 0}, {0, 10, 0}, 2.0f, 0.5f);
  EXPECT_NEAR(glm::distance(vertical, glm::vec3(0, 5, 0)), 0, 1e-5f);
}
