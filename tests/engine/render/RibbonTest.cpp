/*
 * Checks how lines and trails become camera-facing ribbons and where their points come from.
 * RibbonBuilder turns points into triangles, six vertices to a segment, while the trail and line
 * components are tested on the points they supply, before any geometry is built. The trail test
 * depends on frames being advanced, since its points are recorded and expire over time.
 */
#include "engine/render/RibbonBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

TEST(RibbonBuilder, MakesAStripOfTheGivenWidthFacingTheCamera) {
  std::vector<RibbonVertex> out;
  const std::vector<RibbonPoint> points = {{{0, 0, 0}, 0.4f, {1, 0, 0, 1}},
                                           {{5, 0, 0}, 0.4f, {0, 1, 0, 1}},
                                           {{5, 0, 0.0001f}, 0.4f, {0, 0, 1, 1}}};
  // The width runs across both the segment and the view direction. With the camera overhead and
  // the line along x that is z, so a width of 0.4 puts the edges at -0.2 and 0.2.
  RibbonBuilder::AddStrip(out, points, {2.5f, 10, 0});
  ASSERT_EQ(out.size(), 6u) << "the near-duplicate last point is dropped: one segment";
  for (const RibbonVertex& v : out) {
    // Seen from above, the strip lies flat: its width is along z.
    EXPECT_NEAR(v.position.y, 0, 1e-5f);
    EXPECT_NEAR(std::abs(v.position.z), 0.2f, 1e-5f);
  }
  EXPECT_EQ(out[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(out[2].color, glm::vec4(0, 1, 0, 1));
  out.clear();
  // A single point has no segment and therefore adds nothing.
  RibbonBuilder::AddStrip(out, {{{0, 0, 0}, 1, glm::vec4(1)}}, {0, 10, 0});
  EXPECT_TRUE(out.empty());
  const std::vector<RibbonPoint> square = {{{0, 0, 0}, 1, glm::vec4(1)},
                                           {{1, 0, 0}, 1, glm::vec4(1)},
                                           {{1, 0, 1}, 1, glm::vec4(1)},
                                           {{0, 0, 1}, 1, glm::vec4(1)}};
  // Four points make three segments, and the closing one makes four: 24 vertices, where an open
  // strip would have 18.
  RibbonBuilder::AddStrip(out, square, {0.5f, 10, 0.5f}, true);
  EXPECT_EQ(out.size(), 4u * 6u) << "a loop closes back to the start";
}

TEST(TrailRenderer, RecordsWhereItsObjectWentAndForgetsAfterItsTime) {
  Runtime runtime;
  GameObject* coin = runtime.CreateScene("s").CreateGameObject("coin");
  auto* trail = coin->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 30; ++i) {
    coin->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    runtime.Advance(1.0 / 60);
  }
  ASSERT_NE(trail->head(), nullptr);
  EXPECT_NEAR(trail->head()->position.x, 2.9f, 1e-4f);
  // Points at 0, 0.5 and so on to 2.5 would make six; five leaves room for rounding and for the
  // oldest expiring as the half second ends. The head is kept apart from them and follows the
  // object all the way to 2.9.
  ASSERT_GE(trail->points().size(), 5u);
  for (std::size_t i = 1; i < trail->points().size(); ++i) {
    EXPECT_GE(glm::distance(trail->points()[i].position, trail->points()[i - 1].position), 0.5f - 1e-4f);
  }
  // Standing still, the trail shrinks to nothing.
  runtime.Advance(0.6);
  EXPECT_LE(trail->points().size(), 1u);
  trail->emitting = false;
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(trail->head(), nullptr);
}

TEST(LineRenderer, LocalPointsMoveWithTheObject) {
  Runtime runtime;
  GameObject* o = runtime.CreateScene("s").CreateGameObject("rope");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}});
  line->SetPosition(1, {2, 0, 0});
  // Index 5 is past the end: the call is ignored and does not grow the line, so two points remain
  // below.
  line->SetPosition(5, {9, 9, 9});
  std::vector<glm::vec3> world;
  line->GetWorldPositions(world);
  EXPECT_EQ(world, (std::vector<glm::vec3>{{0, 0, 0}, {2, 0, 0}}));
  line->useWorldSpace = false;
  o->transform().SetPosition({0, 3, 0});
  line->GetWorldPositions(world);
  EXPECT_EQ(world, (std::vector<glm::vec3>{{0, 3, 0}, {2, 3, 0}}));
}

}  // namespace
}  // namespace engine
