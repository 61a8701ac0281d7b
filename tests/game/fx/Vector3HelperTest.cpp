#include "game/fx/Vector3Helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace pellora {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// (1, 0, 0) and (0, 0, 1) at 0.5: the horizontal unit vector halfway between them.
TEST(Vector3Helper, HalfwayBetweenPerpendicularHeadings) {
  glm::vec3 result = Vector3Helper::Slerp({1, 0, 0}, {0, 0, 1}, 0.5f);
  EXPECT_EQ(result.y, 0.0f);
  EXPECT_NEAR(result.x, result.z, kTolerance);
  ExpectNear(result, {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  EXPECT_NEAR(glm::length(result), 1.0f, kTolerance);
}

// Opposite headings at 0.5: the interpolated vector points straight down, so the zero vector.
TEST(Vector3Helper, OppositeHeadingsHalfwayGiveTheZeroVector) {
  EXPECT_EQ(Vector3Helper::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f), glm::vec3(0.0f));
  EXPECT_EQ(Vector3Helper::Slerp({0, 0, 1}, {0, 0, -1}, 0.5f), glm::vec3(0.0f));
  EXPECT_EQ(Vector3Helper::Slerp({0.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}, 0.5f), glm::vec3(0.0f));
  // The horizontal length of an input sets its tilt after step 1: unequal lengths are not symmetric.
  EXPECT_EQ(Vector3Helper::Slerp({0, 0, 3}, {0, 0, -0.5f}, 0.5f), glm::vec3(0, 0, 1));
}

TEST(Vector3Helper, AtTheEndsHeightAndLengthOfTheInputsDoNotMatter) {
  ExpectNear(Vector3Helper::Slerp({2, 7, 0}, {0, -3, 5}, 0.0f), {1, 0, 0});
  ExpectNear(Vector3Helper::Slerp({2, 7, 0}, {0, -3, 5}, 1.0f), {0, 0, 1});
  // t is clamped to [0, 1].
  ExpectNear(Vector3Helper::Slerp({1, 0, 0}, {0, 0, 1}, -3.0f), {1, 0, 0});
  ExpectNear(Vector3Helper::Slerp({1, 0, 0}, {0, 0, 1}, 4.0f), {0, 0, 1});
}

TEST(Vector3Helper, TurnsAlongTheArcNotStraight) {
  // At a quarter the heading has turned less than halfway, and stays a horizontal unit vector.
  glm::vec3 quarter = Vector3Helper::Slerp({1, 0, 0}, {0, 0, 1}, 0.25f);
  EXPECT_EQ(quarter.y, 0.0f);
  EXPECT_NEAR(glm::length(quarter), 1.0f, kTolerance);
  EXPECT_GT(quarter.x, quarter.z);
  EXPECT_GT(quarter.z, 0.0f);
  // Nearly equal headings interpolate to a unit vector between them.
  glm::vec3 close = Vector3Helper::Slerp({1, 0, 0}, {1, 0, 0.0001f}, 0.5f);
  EXPECT_NEAR(glm::length(close), 1.0f, kTolerance);
  EXPECT_GT(close.z, 0.0f);
}

// A heading without horizontal part (a zero vector, or straight up) is the "down" vector after step 1.
TEST(Vector3Helper, ZeroHeadings) {
  EXPECT_EQ(Vector3Helper::Slerp({0, 0, 0}, {0, 0, 0}, 0.5f), glm::vec3(0.0f));
  EXPECT_EQ(Vector3Helper::Slerp({0, 5, 0}, {0, 0, 0}, 0.3f), glm::vec3(0.0f));
  // From no heading towards (1, 0, 0): turns towards it, at the end it is reached.
  ExpectNear(Vector3Helper::Slerp({0, 0, 0}, {1, 0, 0}, 1.0f), {1, 0, 0});
  ExpectNear(Vector3Helper::Slerp({0, 0, 0}, {1, 0, 0}, 0.5f), {1, 0, 0});
}

TEST(Vector3Helper, Normalize) {
  ExpectNear(Vector3Helper::Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
  EXPECT_EQ(Vector3Helper::Normalize({0.000001f, 0, 0}), glm::vec3(0.0f));
  EXPECT_EQ(Vector3Helper::Normalize({0, 0, 0}), glm::vec3(0.0f));
}

TEST(Vector3Helper, SlerpVectorsInterpolatesDirectionAndLength) {
  glm::vec3 half = Vector3Helper::SlerpVectors({2, 0, 0}, {0, 4, 0}, 0.5f);
  EXPECT_NEAR(glm::length(half), 3.0f, kTolerance);
  ExpectNear(glm::normalize(half), {std::sqrt(0.5f), std::sqrt(0.5f), 0});
  // Exactly opposite: a half turn about an orthogonal axis, still of unit length.
  glm::vec3 opposite = Vector3Helper::SlerpVectors({1, 0, 0}, {-1, 0, 0}, 0.5f);
  EXPECT_NEAR(glm::length(opposite), 1.0f, kTolerance);
  EXPECT_NEAR(opposite.x, 0.0f, kTolerance);
  ExpectNear(Vector3Helper::SlerpVectors({1, 0, 0}, {-1, 0, 0}, 1.0f), {-1, 0, 0});
  // A zero-length end: linear.
  ExpectNear(Vector3Helper::SlerpVectors({0, 0, 0}, {0, 2, 0}, 0.25f), {0, 0.5f, 0});
}

}  // namespace
}  // namespace pellora
