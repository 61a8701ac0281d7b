// Cross-checks of the narrow phase on random pairs of every kind of shape: what one test says, the others
// must agree with (overlap against distance, penetration against separation, sweeps and rays against
// sampling along the path).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>
#include <string>

#include "engine/physics/Shape.h"

using namespace engine::phys;

namespace {

constexpr float kSlack = 2e-3f;  // keeps random cases away from the touching boundary

struct Random {
  std::mt19937 rng{12345};
  float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  glm::vec3 Vec(float a, float b) { return {Range(a, b), Range(a, b), Range(a, b)}; }
  glm::vec3 Unit() {
    glm::vec3 v;
    do {
      v = Vec(-1, 1);
    } while (glm::dot(v, v) < 0.01f || glm::dot(v, v) > 1);
    return glm::normalize(v);
  }
  glm::mat3 Rotation() { return glm::mat3_cast(glm::angleAxis(Range(0, 6.3f), Unit())); }
  WorldShape Shape(ShapeType type, float spread) {
    glm::vec3 c = Vec(-spread, spread);
    switch (type) {
      case ShapeType::Sphere:
        return MakeSphere(c, Range(0.1f, 1));
      case ShapeType::Capsule:
        return MakeCapsule(c, Rotation(), Range(0.1f, 0.6f), Range(0, 1));
      case ShapeType::Box:
        return MakeBox(c, Rotation(), Vec(0.05f, 1));
      case ShapeType::HexPrism:
        return MakeHexPrism(c, Rotation(), Range(0.2f, 1.2f), Range(0.05f, 1));
    }
    return MakeSphere(c, 1);
  }
};

const ShapeType kTypes[] = {ShapeType::Sphere, ShapeType::Capsule, ShapeType::Box, ShapeType::HexPrism};

std::string Name(ShapeType t) {
  const char* names[] = {"sphere", "capsule", "box", "hex"};
  return names[static_cast<int>(t)];
}

WorldShape Moved(WorldShape s, const glm::vec3& by) {
  s.center += by;
  return s;
}

float Gap(const WorldShape& a, const WorldShape& b) {
  glm::vec3 pa, pb;
  return Distance(a, b, pa, pb);
}

}  // namespace

TEST(ShapeNarrowPhase, OverlapDistanceAndPenetrationAgree) {
  Random r;
  for (ShapeType ta : kTypes) {
    for (ShapeType tb : kTypes) {
      int overlaps = 0;
      for (int i = 0; i < 150; ++i) {
        WorldShape a = r.Shape(ta, 1);
        WorldShape b = r.Shape(tb, 1);
        const std::string what = Name(ta) + " vs " + Name(tb) + " #" + std::to_string(i);
        const bool overlap = Overlap(a, b);
        ASSERT_EQ(overlap, Overlap(b, a)) << what;
        glm::vec3 n;
        float depth;
        const bool penetrates = Penetration(a, b, n, depth);
        const float gap = Gap(a, b);
        if (gap > kSlack) {
          EXPECT_FALSE(overlap) << what << " gap " << gap;
          EXPECT_FALSE(penetrates) << what;
          continue;
        }
        if (!penetrates || depth < kSlack) continue;  // touching: either answer is right
        ++overlaps;
        EXPECT_TRUE(overlap) << what;
        EXPECT_NEAR(glm::length(n), 1, 1e-4f) << what;
        // Leaving along the normal by the depth separates them, and going only half way does not.
        EXPECT_GT(Gap(Moved(a, n * (depth + kSlack)), b), 0) << what << " depth " << depth;
        EXPECT_TRUE(Overlap(Moved(a, n * (depth * 0.5f)), b)) << what;
      }
      EXPECT_GT(overlaps, 10) << Name(ta) << " vs " << Name(tb);  // the cases do exercise overlaps
    }
  }
}

TEST(ShapeNarrowPhase, SweepsStopAtFirstContact) {
  Random r;
  for (ShapeType ta : kTypes) {
    for (ShapeType tb : kTypes) {
      int hits = 0;
      for (int i = 0; i < 120; ++i) {
        WorldShape a = r.Shape(ta, 3);
        WorldShape b = r.Shape(tb, 1);
        // Aim roughly at b so that about half of the sweeps hit.
        glm::vec3 dir = glm::normalize(b.center - a.center + r.Vec(-1.5f, 1.5f));
        const float reach = 8;
        const std::string what = Name(ta) + " vs " + Name(tb) + " #" + std::to_string(i);
        SweepHit hit;
        if (!Sweep(a, dir, reach, b, hit)) {
          // Nowhere on the way do they overlap by more than a graze.
          for (int k = 0; k <= 64; ++k) {
            glm::vec3 n;
            float depth = 0;
            bool penetrates = Penetration(Moved(a, dir * (reach * k / 64.0f)), b, n, depth);
            EXPECT_FALSE(penetrates && depth > kSlack) << what << " at " << k;
          }
          continue;
        }
        if (hit.startsInside) {
          EXPECT_TRUE(Overlap(a, b)) << what;
          EXPECT_EQ(hit.distance, 0) << what;
          continue;
        }
        ++hits;
        EXPECT_LE(hit.distance, reach) << what;
        EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f) << what;
        EXPECT_LT(glm::dot(hit.normal, dir), 0) << what;
        // Apart just before the contact, and nothing met on the way there.
        EXPECT_GT(Gap(Moved(a, dir * std::max(hit.distance - kSlack, 0.0f)), b), 0) << what;
        for (int k = 0; k < 16; ++k) {
          EXPECT_FALSE(Overlap(Moved(a, dir * (hit.distance * k / 16.0f - kSlack)), b)) << what;
        }
        // Touching at the contact; a little further they overlap unless the contact is a graze.
        EXPECT_LT(Gap(Moved(a, dir * hit.distance), b), kSlack) << what;
        if (glm::dot(hit.normal, dir) < -0.1f) {
          EXPECT_TRUE(Overlap(Moved(a, dir * (hit.distance + 0.01f)), b)) << what;
        }
        // The contact point lies on b's surface.
        EXPECT_LT(glm::length(ClosestPoint(b, hit.point) - hit.point), kSlack) << what;
      }
      EXPECT_GT(hits, 10) << Name(ta) << " vs " << Name(tb);
    }
  }
}

TEST(ShapeNarrowPhase, RaysHitTheSurfaceFirst) {
  Random r;
  for (ShapeType type : kTypes) {
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
      WorldShape s = r.Shape(type, 0.3f);
      glm::vec3 origin = r.Unit() * 4.0f;
      glm::vec3 dir = glm::normalize(s.center - origin + r.Vec(-1, 1));
      const std::string what = Name(type) + " #" + std::to_string(i);
      float t;
      glm::vec3 n;
      auto inside = [&](const glm::vec3& p) { return glm::length(ClosestPoint(s, p) - p) < 1e-6f; };
      if (!Raycast(s, origin, dir, 10, t, n)) {
        for (int k = 0; k <= 200; ++k) {
          glm::vec3 p = origin + dir * (10 * k / 200.0f);
          EXPECT_GT(glm::length(ClosestPoint(s, p) - p), 0) << what << " at " << k;
        }
        continue;
      }
      ++hits;
      glm::vec3 p = origin + dir * t;
      EXPECT_LT(glm::length(ClosestPoint(s, p) - p), 1e-4f) << what;  // on the surface
      EXPECT_FALSE(inside(origin + dir * (t - kSlack))) << what;      // outside before it
      EXPECT_NEAR(glm::length(n), 1, 1e-4f) << what;
      EXPECT_LT(glm::dot(n, dir), 1e-4f) << what;  // facing the ray
      EXPECT_GT(glm::length(ClosestPoint(s, p + n * kSlack) - (p + n * kSlack)), kSlack * 0.5f) << what;
      // And a ray from inside sees nothing.
      EXPECT_FALSE(Raycast(s, s.center, dir, 10, t, n)) << what;
    }
    EXPECT_GT(hits, 50) << Name(type);
  }
}
