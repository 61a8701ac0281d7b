/*
 * Tests a spline's length, percents, evaluation, projection, travel and rebuilding on small curves
 * whose answers can be worked out by hand or measured by brute force. Most tests build their
 * spline through Make, which turns off automatic updates, applies the settings and rebuilds once,
 * so queries run against a finished cache. Many checks set one query against another, for example
 * the stored length against the curve walked through EvaluatePosition, because distances and drawn
 * positions must agree. Where it matters, tests run in both sample modes: in Uniform, percent is
 * proportional to distance, while in Default each segment gets an equal share of percent.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Handle length that makes a cubic Bezier follow a quarter of a unit circle.
constexpr float kCircleHandle = 0.5522847498f;

// Returns an AssertionResult rather than a bool, so a failed EXPECT_TRUE prints both points. A
// position containing NaN fails, because the comparison with the tolerance is then false.
testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  if (glm::length(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                     << ") is not within " << tolerance << " of (" << expected.x << ", "
                                     << expected.y << ", " << expected.z << ")";
}

// Builds a spline ready to query. Update mode None comes first so that the setters leave the cache
// alone, and the one Rebuild at the end picks up type, mode, rate, points and closing together.
// Without that call, queries would not see these settings.
Spline Make(std::vector<SplinePoint> points, SplineType type, SampleMode mode, int rate = 20,
            bool closed = false) {
  Spline spline;
  spline.SetUpdateMode(SplineUpdateMode::None);
  spline.SetType(type);
  spline.SetSampleMode(mode);
  spline.SetSampleRate(rate);
  spline.SetPoints(std::move(points));
  if (closed) spline.Close();
  spline.Rebuild();
  return spline;
}

std::vector<SplinePoint> Plain(const std::vector<glm::vec3>& positions) {
  std::vector<SplinePoint> points;
  for (const glm::vec3& p : positions) points.push_back(SplinePoint::At(p));
  return points;
}

// Handles are absolute positions, not offsets from the point: tangent is the one on the incoming
// side and tangent2 the one on the outgoing side.
SplinePoint WithHandles(glm::vec3 position, glm::vec3 tangent, glm::vec3 tangent2) {
  return SplinePoint{position, tangent, tangent2};
}

// Unit circle in the XZ plane through +X, +Z, -X, -Z: counter-clockwise seen from above.
std::vector<SplinePoint> CirclePoints() {
  std::vector<SplinePoint> points;
  for (int i = 0; i < 4; ++i) {
    const double angle = kPi / 2 * i;
    const glm::vec3 p(std::cos(angle), 0.0f, std::sin(angle));
    // The point turned a quarter around the centre, which is the direction of travel there: at (1,
    // 0, 0) it gives (0, 0, 1). Stepping back and forward along it places the two handles. The
    // first point is not repeated at the end, so the circle is complete only once the spline is
    // closed.
    const glm::vec3 along(-p.z, 0.0f, p.x);
    points.push_back(WithHandles(p, p - along * kCircleHandle, p + along * kCircleHandle));
  }
  return points;
}

// One open segment from +X to +Z. Only the two inner handles shape it, so the outer ones simply
// sit on their points.
std::vector<SplinePoint> QuarterCirclePoints() {
  return {WithHandles({1, 0, 0}, {1, 0, 0}, {1, 0, kCircleHandle}),
          WithHandles({0, 0, 1}, {kCircleHandle, 0, 1}, {0, 0, 1})};
}

// A U-turn: two parallel arms 2 apart (z = 0 out, z = 2 back) joined by a tight bend beyond x = 10.
std::vector<SplinePoint> HairpinPoints() {
  return {SplinePoint::At({0, 0, 0}), WithHandles({10, 0, 0}, {9, 0, 0}, {11, 0, 0}),
          WithHandles({10, 0, 2}, {11, 0, 2}, {9, 0, 2}), SplinePoint::At({0, 0, 2})};
}

// Uneven control points and handles: parameter and distance disagree badly along it.
std::vector<SplinePoint> UnevenPoints() {
  return {WithHandles({0, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}), WithHandles({1, 0, 1}, {0.8f, 0, 1}, {4, 0, 1}),
          WithHandles({9, 0, -2}, {8, 0, -3}, {9, 0, -2})};
}

// Length of the curve that Evaluate draws, measured by walking it in small steps.
double WalkedLength(const Spline& spline, double from, double to, int steps = 4000) {
  double length = 0.0;
  glm::vec3 previous = spline.EvaluatePosition(from);
  for (int i = 1; i <= steps; ++i) {
    const glm::vec3 current = spline.EvaluatePosition(from + (to - from) * i / steps);
    // Adds up straight chords, which can only be a little shorter than the curve; with 4000 steps
    // the gap is far below the tolerances used here. It relies on EvaluatePosition alone, so it is
    // an independent check on CalculateLength.
    length += glm::length(current - previous);
    previous = current;
  }
  return length;
}

// Compares measured lengths with exact ones, then with the walked curve. The second tolerance
// scales with the length: a line of 10 may be off by 0.01.
TEST(SplineLength, MatchesKnownCurves) {
  struct Case {
    std::string name;
    Spline spline;
    double expected;
    double tolerance;
  };
  const std::vector<glm::vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  std::vector<Case> cases;
  cases.push_back({"linear line",
                   Make(Plain({{0, 0, 0}, {10, 0, 0}}), SplineType::Linear, SampleMode::Uniform), 10.0,
                   1e-6});
  // Points without handles make a straight Bezier. The two pieces are 3-4-5 triangles' long sides,
  // 5 each, so the length is 10.
  cases.push_back({"bezier line without handles",
                   Make(Plain({{0, 0, 0}, {3, 0, 4}, {6, 0, 8}}), SplineType::Bezier, SampleMode::Default),
                   10.0, 1e-6});
  // The cubic approximation of a circle is off by under 0.03% in radius.
  cases.push_back({"quarter circle uniform",
                   Make(QuarterCirclePoints(), SplineType::Bezier, SampleMode::Uniform), kPi / 2, 1e-3});
  cases.push_back({"quarter circle default",
                   Make(QuarterCirclePoints(), SplineType::Bezier, SampleMode::Default), kPi / 2, 1e-3});
  cases.push_back({"closed circle", Make(CirclePoints(), SplineType::Bezier, SampleMode::Uniform, 20, true),
                   2 * kPi, 2e-3});
  // Four corners give three sides when open; closing adds the side from the last corner back to
  // the first, hence 4 in the next case.
  cases.push_back({"open square", Make(Plain(square), SplineType::Linear, SampleMode::Uniform), 3.0, 1e-6});
  cases.push_back(
      {"closed square", Make(Plain(square), SplineType::Linear, SampleMode::Uniform, 20, true), 4.0, 1e-6});
  for (const Case& c : cases) {
    EXPECT_NEAR(c.spline.CalculateLength(), c.expected, c.tolerance) << c.name;
    // What Evaluate draws is as long as what is measured, so distances and positions agree.
    EXPECT_NEAR(WalkedLength(c.spline, 0, 1), c.spline.CalculateLength(), c.expected * 1e-3) << c.name;
  }
}

// A range gives the same positive length in either direction. Percents outside 0 to 1 are clamped
// before measuring, so -3 to 7 is the whole line of 10.
TEST(SplineLength, BetweenPercentsAndInEitherOrder) {
  const Spline line = Make(Plain({{0, 0, 0}, {10, 0, 0}}), SplineType::Linear, SampleMode::Uniform);
  EXPECT_NEAR(line.CalculateLength(0.25, 0.75), 5.0, 1e-6);
  EXPECT_NEAR(line.CalculateLength(0.75, 0.25), 5.0, 1e-6);
  EXPECT_NEAR(line.CalculateLength(-3.0, 7.0), 10.0, 1e-6);
}

// In Uniform mode, going to percent p must cover p times the total, both as drawn and as measured.
// At 0.2 that is a fifth of the length, within a thousandth of the total.
TEST(SplineUniformSampling, PercentIsProportionalToDistance) {
  const Spline uniform = Make(UnevenPoints(), SplineType::Bezier, SampleMode::Uniform);
  const double total = uniform.CalculateLength();
  for (double p : {0.05, 0.2, 0.37, 0.5, 0.81, 0.99}) {
    EXPECT_NEAR(WalkedLength(uniform, 0, p), p * total, total * 1e-3) << "percent " << p;
    EXPECT_NEAR(uniform.CalculateLength(0, p), p * total, total * 1e-3) << "percent " << p;
  }

  // The fixture does tell the modes apart: by parameter, the short first segment gets half the percent.
  const Spline byParameter = Make(UnevenPoints(), SplineType::Bezier, SampleMode::Default);
  // With two segments, percent 0.5 in Default mode is the middle control point, and the distance
  // to it must differ from half the length by more than a tenth. If the fixture were even, the
  // Uniform checks above would pass in either mode and prove nothing.
  EXPECT_GT(std::abs(WalkedLength(byParameter, 0, 0.5) - 0.5 * byParameter.CalculateLength()), total * 0.1);
  // Default mode still measures what it draws.
  EXPECT_NEAR(byParameter.CalculateLength(0, 0.5), WalkedLength(byParameter, 0, 0.5), total * 1e-3);
}

TEST(SplinePointPercent, FollowsTheSampleMode) {
  const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
  struct Case {
    SampleMode mode;
    bool closed;
    std::vector<double> expected;
  };
  // Uniform divides distance by total length: the pieces are 1 and 3 long, so point 1 lies at 1/4
  // when open and at 1/8 when the way back of 4 is added. Default divides the index by the number
  // of segments, which is 2 when open and 3 when closed.
  const std::vector<Case> cases = {
      {SampleMode::Uniform, false, {0.0, 0.25, 1.0}},
      {SampleMode::Default, false, {0.0, 0.5, 1.0}},
      // Closed: 1 + 3 + 4 around the triangle.
      {SampleMode::Uniform, true, {0.0, 0.125, 0.5}},
      {SampleMode::Default, true, {0.0, 1.0 / 3, 2.0 / 3}},
  };
  for (const Case& c : cases) {
    const Spline spline = Make(Plain(positions), SplineType::Linear, c.mode, 20, c.closed);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(spline.GetPointPercent(i), c.expected[static_cast<std::size_t>(i)], 1e-9)
          << "point " << i << (c.closed ? " closed" : " open");
    }
  }
}

// Percent and position must be inverse to each other: evaluating at a control point's percent has
// to land on that point, in both modes.
TEST(SplinePointPercent, EvaluatesToTheControlPoint) {
  for (SampleMode mode : {SampleMode::Uniform, SampleMode::Default}) {
    const Spline spline = Make(UnevenPoints(), SplineType::Bezier, mode);
    for (int i = 0; i < spline.PointCount(); ++i) {
      EXPECT_TRUE(Near(spline.EvaluatePosition(spline.GetPointPercent(i)),
                       spline.GetPoints()[static_cast<std::size_t>(i)].position, 1e-5f))
          << "point " << i;
    }
  }
}

TEST(SplinePointPercent, OutOfRangeIsClampedAndLogged) {
  const Spline spline =
      Make(Plain({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}), SplineType::Linear, SampleMode::Uniform);
  // Created after the spline is built, so the count of 2 comes from the two calls below, one
  // warning for each bad index.
  LogCapture log;
  EXPECT_EQ(spline.GetPointPercent(7), 1.0);
  EXPECT_EQ(spline.GetPointPercent(-1), 0.0);
  EXPECT_EQ(log.Count(LogType::Warning, "[Spline] Point index"), 2u);
}

TEST(SplineEvaluate, PositionForwardAndUp) {
  const Spline line = Make(Plain({{0, 0, 0}, {10, 0, 0}}), SplineType::Linear, SampleMode::Uniform);
  const Spline quarter = Make(QuarterCirclePoints(), SplineType::Bezier, SampleMode::Uniform);
  const float s = std::sqrt(0.5f);
  struct Case {
    std::string name;
    // Points at the local splines above, which outlive the table.
    const Spline* spline;
    double percent;
    glm::vec3 position, forward;
  };
  // Covers the ends, the middle and bad percents. Halfway along the quarter circle is 45 degrees,
  // so x and z are both the square root of one half, about 0.707, and forward is that direction
  // turned a quarter.
  const std::vector<Case> cases = {
      {"line middle", &line, 0.5, {5, 0, 0}, {1, 0, 0}},
      {"line start", &line, 0.0, {0, 0, 0}, {1, 0, 0}},
      {"line end", &line, 1.0, {10, 0, 0}, {1, 0, 0}},
      {"below 0 clamps", &line, -0.5, {0, 0, 0}, {1, 0, 0}},
      {"above 1 clamps", &line, 3.0, {10, 0, 0}, {1, 0, 0}},
      {"NaN reads as 0", &line, std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}, {1, 0, 0}},
      {"quarter circle start", &quarter, 0.0, {1, 0, 0}, {0, 0, 1}},
      {"quarter circle middle", &quarter, 0.5, {s, 0, s}, {-s, 0, s}},
      {"quarter circle end", &quarter, 1.0, {0, 0, 1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const SplineSample sample = c.spline->Evaluate(c.percent);
    EXPECT_TRUE(Near(sample.position, c.position, 1e-3f)) << c.name;
    EXPECT_TRUE(Near(sample.forward, c.forward, 2e-3f)) << c.name;
    EXPECT_TRUE(Near(sample.up, {0, 1, 0}, 1e-4f)) << c.name;
    // These two checks also catch a NaN that leaks into the sample's percent, since NaN fails both
    // comparisons.
    EXPECT_GE(sample.percent, 0.0) << c.name;
    EXPECT_LE(sample.percent, 1.0) << c.name;
  }
}

TEST(SplineEvaluate, FrameStaysUnitAndPerpendicularOnAClimb) {
  // The default normal points along a vertical climb; up must still be a usable direction.
  const Spline climb =
      Make(Plain({{0, 0, 0}, {0, 10, 0}, {5, 10, 0}}), SplineType::Linear, SampleMode::Uniform);
  // The corner lies 10 units along a path of 15, at about 0.67, so the steps cover the vertical
  // part, the turn and the flat part. Up must never collapse to zero length when it starts out
  // parallel to forward.
  for (double p = 0.0; p <= 1.0; p += 0.05) {
    const SplineSample sample = climb.Evaluate(p);
    EXPECT_NEAR(glm::length(sample.forward), 1.0f, 1e-4f) << p;
    EXPECT_NEAR(glm::length(sample.up), 1.0f, 1e-4f) << p;
    EXPECT_NEAR(glm::dot(sample.forward, sample.up), 0.0f, 0.05f) << p;
  }
}

// Runs degenerate input through each query in both curve types. With no length to divide by,
// results must still be finite: the one known position, or the origin when there are no points.
TEST(SplineEdgeCases, FewOrCoincidentPointsNeverBreak) {
  struct Case {
    std::string name;
    std::vector<SplinePoint> points;
    bool closed;
    glm::vec3 position;  // what every evaluation returns
  };
  const std::vector<Case> cases = {
      {"no points", {}, false, {0, 0, 0}},
      {"no points closed", {}, true, {0, 0, 0}},
      {"one point", Plain({{1, 2, 3}}), false, {1, 2, 3}},
      {"one point closed", Plain({{1, 2, 3}}), true, {1, 2, 3}},
      {"coincident points", Plain({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), false, {1, 2, 3}},
      {"coincident points closed", Plain({{1, 2, 3}, {1, 2, 3}}), true, {1, 2, 3}},
  };
  for (SplineType type : {SplineType::Bezier, SplineType::Linear}) {
    for (const Case& c : cases) {
      const Spline spline = Make(c.points, type, SampleMode::Uniform, 20, c.closed);
      EXPECT_EQ(spline.CalculateLength(), 0.0) << c.name;
      for (double p : {0.0, 0.3, 1.0}) {
        const SplineSample sample = spline.Evaluate(p);
        EXPECT_TRUE(Near(sample.position, c.position, 1e-6f)) << c.name;
        // No direction can be derived from coincident points, yet callers still get unit vectors,
        // so they can build a rotation without checking for zero.
        EXPECT_NEAR(glm::length(sample.forward), 1.0f, 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(sample.up), 1.0f, 1e-5f) << c.name;
      }
      SplineSample projected;
      spline.Project({5, 5, 5}, projected);
      EXPECT_TRUE(Near(projected.position, c.position, 1e-6f)) << c.name;
      // There is no distance to cover, so Travel hands the start percent back unchanged instead of
      // dividing by a length of 0.
      EXPECT_EQ(spline.Travel(0.4, 3.0f, 1), 0.4) << c.name;
      EXPECT_EQ(spline.GetPointPercent(0), 0.0) << c.name;
    }
  }
}

TEST(SplineEdgeCases, ZeroLengthSegmentInTheMiddle) {
  // A joint where two pieces meet twice on the same spot.
  const Spline spline =
      Make(Plain({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {10, 0, 0}}), SplineType::Bezier, SampleMode::Uniform);
  EXPECT_NEAR(spline.CalculateLength(), 10.0, 1e-6);
  // Points 1 and 2 share the distance 5 of 10, so both lie at 0.5. The segment between them takes
  // up no percent in Uniform mode.
  EXPECT_NEAR(spline.GetPointPercent(1), 0.5, 1e-9);
  EXPECT_NEAR(spline.GetPointPercent(2), 0.5, 1e-9);
  // Forward must hold +X even at the joint, where the empty segment has no direction of its own.
  for (double p = 0.0; p <= 1.0; p += 0.02) {
    EXPECT_TRUE(Near(spline.Evaluate(p).forward, {1, 0, 0}, 1e-4f)) << p;
  }
  // A traveller passes over the joint in both directions.
  EXPECT_NEAR(spline.Travel(0.45, 1.0f, 1), 0.55, 1e-6);
  // One unit on a line of 10 is 0.1 percent-wise, so 0.45 and 0.55 lead to each other across the
  // joint. A traveller that got stuck on the empty segment would stop at 0.5.
  EXPECT_NEAR(spline.Travel(0.55, 1.0f, -1), 0.45, 1e-6);
}

// The stored rate itself is corrected, so reading it back gives 1 rather than the 0 that was
// passed in.
TEST(SplineEdgeCases, SampleRateBelowOneBecomesOne) {
  LogCapture log;
  Spline spline;
  spline.SetSampleRate(0);
  EXPECT_EQ(spline.GetSampleRate(), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "[Spline] Sample rate 0"));
}

// Two arms run close together, so the nearest sample or corner can lie on the wrong one. Each case
// says which arm is truly nearer, and both sample modes have to agree.
TEST(SplineProject, PicksTheRightArmOfASharpBend) {
  // A linear V whose arms meet at (10, 0, 0) and are 1 apart at the open end.
  const std::vector<SplinePoint> vee = Plain({{0, 0, 0}, {10, 0, 0}, {0, 0, 1}});
  struct Case {
    std::string name;
    std::vector<SplinePoint> points;
    SplineType type;
    int rate;
    glm::vec3 query;
    bool onReturnArm;
  };
  // At x = 8 the V's returning arm is at z = 0.2, so the middle is near 0.1: a query at 0.05
  // belongs to the outgoing arm and one at 0.15 to the returning arm. The hairpin's arms lie at z
  // = 0 and z = 2, so there the change comes at z = 1.
  const std::vector<Case> cases = {
      {"V, closer to the outgoing arm", vee, SplineType::Linear, 20, {8, 0, 0.05f}, false},
      {"V, closer to the returning arm", vee, SplineType::Linear, 20, {8, 0, 0.15f}, true},
      // Samples only at the three corners: every corner is about as near as the other, the returning arm
      // is what is closest.
      {"V at rate 1", vee, SplineType::Linear, 1, {5, 0, 0.45f}, true},
      {"V at rate 1, outgoing", vee, SplineType::Linear, 1, {5, 0, 0.05f}, false},
      {"hairpin, inside near the outgoing arm", HairpinPoints(), SplineType::Bezier, 20, {5, 0, 0.9f}, false},
      {"hairpin, inside near the returning arm", HairpinPoints(), SplineType::Bezier, 20, {5, 0, 1.1f}, true},
      {"hairpin, in the mouth of the bend", HairpinPoints(), SplineType::Bezier, 20, {9.5f, 0, 1.3f}, true},
      {"hairpin, outside the returning arm", HairpinPoints(), SplineType::Bezier, 20, {2, 0, 3}, true},
  };
  for (const Case& c : cases) {
    for (SampleMode mode : {SampleMode::Uniform, SampleMode::Default}) {
      const Spline spline = Make(c.points, c.type, mode, c.rate);
      SplineSample result;
      spline.Project(c.query, result, 0.0, 1.0, 4);
      // The V turns at point 1. The hairpin's bend lies between points 1 and 2, so its returning
      // arm starts at point 2, while the outgoing arm ends at point 1 in both shapes.
      const double bend = spline.GetPointPercent(c.type == SplineType::Linear ? 1 : 2);
      if (c.onReturnArm) {
        EXPECT_GE(result.percent, bend) << c.name;
      } else {
        EXPECT_LT(result.percent, spline.GetPointPercent(1)) << c.name;
      }
      // The result is the spline at its own percent.
      EXPECT_TRUE(Near(result.position, spline.EvaluatePosition(result.percent), 1e-5f)) << c.name;
    }
  }
}

// Compares distances, not percents: at z = 1 a query can be equally far from both arms, and either
// answer is right. The result may be nearer than the best drawn point but no more than 1e-4
// farther.
TEST(SplineProject, FindsTheNearestPointOfTheWholeCurve) {
  // Against a brute-force search of the drawn curve, over a grid of points around a hairpin.
  const Spline spline = Make(HairpinPoints(), SplineType::Bezier, SampleMode::Uniform);
  constexpr int kSteps = 20000;
  std::vector<glm::vec3> drawn;
  for (int i = 0; i <= kSteps; ++i) drawn.push_back(spline.EvaluatePosition(static_cast<double>(i) / kSteps));
  for (float x = -1.0f; x <= 12.5f; x += 0.75f) {
    for (float z = -1.0f; z <= 3.0f; z += 0.25f) {
      // The height of 0.3 lifts the queries off the curve's plane, so the distance is tested in
      // three dimensions.
      const glm::vec3 query(x, 0.3f, z);
      float best = std::numeric_limits<float>::infinity();
      for (const glm::vec3& p : drawn) best = std::min(best, glm::length(p - query));
      SplineSample result;
      spline.Project(query, result);
      EXPECT_LE(glm::length(result.position - query), best + 1e-4f) << x << ", " << z;
    }
  }
}

TEST(SplineProject, StaysWithinTheRange) {
  const Spline spline = Make(HairpinPoints(), SplineType::Bezier, SampleMode::Uniform);
  SplineSample result;
  // Near the returning arm, but only the first part of the curve may answer.
  spline.Project({5, 0, 1.9f}, result, 0.0, 0.3);
  // The arms are 10 long each and the bend between 2 and 4, so the total is 22 to 24 and percent
  // 0.3 ends about 7 units along the outgoing arm. The answer must therefore have z = 0, although
  // the returning arm is only 0.1 from the query.
  EXPECT_LE(result.percent, 0.3);
  EXPECT_NEAR(result.position.z, 0.0f, 1e-4f);
  spline.Project({5, 0, 0.1f}, result, 0.7, 0.9);
  // The mirror case: the query almost touches the outgoing arm, but the range 0.7 to 0.9 lies
  // wholly on the returning one.
  EXPECT_GE(result.percent, 0.7);
  EXPECT_LE(result.percent, 0.9);
}

TEST(SplineProject, OnAClosedLoop) {
  const Spline circle = Make(CirclePoints(), SplineType::Bezier, SampleMode::Uniform, 20, true);
  // Angles all around, including the closing segment (270 to 360 degrees) and both sides of the seam.
  for (double degrees : {10.0, 80.0, 135.0, 200.0, 280.0, 315.0, 350.0, 359.0, 1.0}) {
    const double angle = degrees * kPi / 180.0;
    const glm::vec3 onCircle(std::cos(angle), 0.0f, std::sin(angle));
    SplineSample result;
    // Pushes the query outward along the radius, so the nearest point of the circle stays at the
    // same angle. In Uniform mode that angle is the percent times 360: 315 degrees gives 0.875.
    circle.Project(onCircle * 1.05f, result);
    EXPECT_TRUE(Near(result.position, onCircle, 2e-3f)) << degrees;
    EXPECT_NEAR(result.percent, degrees / 360.0, 1e-3) << degrees;
  }
  SplineSample seam;
  circle.Project({1.5f, 0, 0}, seam);
  // Only the position is checked, because percents 0 and 1 are the same point on a closed loop and
  // either is a correct answer.
  EXPECT_TRUE(Near(seam.position, {1, 0, 0}, 1e-4f));
}

TEST(SplineTravel, ByDistanceWithClampingAndWrap) {
  const Spline line = Make(Plain({{0, 0, 0}, {10, 0, 0}}), SplineType::Linear, SampleMode::Uniform);
  const Spline circle = Make(CirclePoints(), SplineType::Bezier, SampleMode::Uniform, 20, true);
  // Distances on the circle are written as shares of a lap, so a share can be added to the percent
  // directly.
  const float lap = static_cast<float>(circle.CalculateLength());
  struct Case {
    std::string name;
    const Spline* spline;
    double start;
    float distance;
    int direction;
    double expected;
  };
  // On the line, 2 units of 10 are 0.2, so 0.5 goes to 0.7 or 0.3, and overshooting stops at the
  // end. On the circle the result wraps: 0.9 + 0.2 becomes 0.1, and 0.5 + 2.25 laps becomes 0.75.
  const std::vector<Case> cases = {
      {"forward", &line, 0.5, 2.0f, 1, 0.7},
      {"backward", &line, 0.5, 2.0f, -1, 0.3},
      {"forward past the end stops at 1", &line, 0.9, 5.0f, 1, 1.0},
      {"backward past the start stops at 0", &line, 0.1, 5.0f, -1, 0.0},
      {"from a clamped start", &line, -2.0, 1.0f, 1, 0.1},
      {"no direction stays", &line, 0.5, 2.0f, 0, 0.5},
      {"closed, forward over the seam", &circle, 0.9, 0.2f * lap, 1, 0.1},
      {"closed, backward over the seam", &circle, 0.1, 0.2f * lap, -1, 0.9},
      {"closed, several laps", &circle, 0.5, 2.25f * lap, 1, 0.75},
      {"closed, from the very end", &circle, 1.0, 0.25f * lap, 1, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.spline->Travel(c.start, c.distance, c.direction), c.expected, 1e-4) << c.name;
  }
}

TEST(SplineTravel, SmallStepsAddUpOnAnUnevenCurve) {
  // A follower moves a little every physics step; in either sample mode the steps must sum to the distance
  // along what is drawn.
  for (SampleMode mode : {SampleMode::Uniform, SampleMode::Default}) {
    const Spline spline = Make(UnevenPoints(), SplineType::Bezier, mode);
    double percent = 0.0;
    // 500 steps of 0.01 make 5 units. The straight lines between the control points already add up
    // to more than 9, so the end is not reached and clamping cannot hide an error.
    for (int i = 0; i < 500; ++i) percent = spline.Travel(percent, 0.01f, 1);
    EXPECT_NEAR(spline.CalculateLength(0, percent), 5.0, 1e-3);
    EXPECT_NEAR(WalkedLength(spline, 0, percent), 5.0, 1e-2);
    for (int i = 0; i < 200; ++i) percent = spline.Travel(percent, 0.01f, -1);
    // Going back 200 steps takes off 2 units, leaving 3. Feeding each result into the next step
    // would make a small bias in either direction add up and show here.
    EXPECT_NEAR(spline.CalculateLength(0, percent), 3.0, 1e-3);
  }
}

// Walks one spline through its update modes. The order matters, as each step starts from the
// points, closing and cache left by the one before.
TEST(SplineRebuild, WhenPointsChange) {
  Spline spline;
  spline.SetType(SplineType::Linear);
  spline.SetSampleMode(SampleMode::Uniform);
  spline.SetPoints(Plain({{0, 0, 0}, {4, 0, 0}}));
  // Update mode: every change is visible at once.
  EXPECT_NEAR(spline.CalculateLength(), 4.0, 1e-6);
  // Adds a second side of 4, making 8, with no Rebuild call: a new spline updates itself on each
  // change.
  spline.AddPoint(SplinePoint::At({4, 0, 4}));
  EXPECT_NEAR(spline.CalculateLength(), 8.0, 1e-6);
  EXPECT_FALSE(spline.IsDirty());

  // None mode: the cache keeps the last build until asked.
  spline.SetUpdateMode(SplineUpdateMode::None);
  spline.AddPoint(SplinePoint::At({0, 0, 4}));
  spline.Close();
  EXPECT_TRUE(spline.IsDirty());
  // The cache still holds the open path of 8, so the length and the percent of point 1, 4 of 8,
  // ignore the added point and the closing.
  EXPECT_NEAR(spline.CalculateLength(), 8.0, 1e-6);
  EXPECT_NEAR(spline.GetPointPercent(1), 0.5, 1e-9);
  spline.Rebuild();
  EXPECT_FALSE(spline.IsDirty());
  EXPECT_NEAR(spline.CalculateLength(), 16.0, 1e-6);
  // After the rebuild the path is a closed square of 16, so point 1 at distance 4 moves from 0.5
  // to 0.25, and percent 1 is back at the first point.
  EXPECT_NEAR(spline.GetPointPercent(1), 0.25, 1e-9);
  EXPECT_TRUE(Near(spline.EvaluatePosition(1.0), {0, 0, 0}, 1e-6f));

  // Shrinking after growing leaves nothing of the longer spline behind.
  spline.SetPoints(Plain({{0, 0, 0}, {1, 0, 0}}));
  spline.Break();
  spline.Rebuild();
  EXPECT_NEAR(spline.CalculateLength(), 1.0, 1e-6);
  // One open segment has the sample rate's number of steps plus one closing sample. Left-over
  // samples from the square would make the list longer and could let Travel run past the new end.
  EXPECT_EQ(spline.GetSamples().size(), static_cast<std::size_t>(spline.GetSampleRate() + 1));
  EXPECT_NEAR(spline.Travel(0.5, 3.0f, 1), 1.0, 1e-9);

  // Switching back to Update catches up with pending changes.
  spline.AddPoint(SplinePoint::At({1, 0, 1}));
  spline.SetUpdateMode(SplineUpdateMode::Update);
  // The pending point adds a second side of 1, and the change of mode alone must bring it into the
  // length, without Rebuild.
  EXPECT_NEAR(spline.CalculateLength(), 2.0, 1e-6);
}

}  // namespace
}  // namespace engine
