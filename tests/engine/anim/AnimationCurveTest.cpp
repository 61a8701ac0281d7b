/*
 * Checks a keyframed curve against values worked out by hand, then its key ordering and its JSON
 * reader. Keys are written as time, value, in tangent and out tangent. The evaluation table
 * samples one curve at one time per row, and the JSON tests rebuild the sloped curve from that
 * table and match error texts, so a changed formula, default or message fails on a row that
 * identifies itself.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

struct CurveCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

// Expected values worked out by hand from the Hermite basis h00, h10, h01, h11 with tangents scaled by the
// key interval.
TEST(AnimationCurve, EvaluatesCubicHermiteBetweenKeysAndHoldsOutside) {
  // With s = 0.25 the interval of 2 doubles both tangents: h10 * 4 + h01 * 1 + h11 * -2 = 0.5625 +
  // 0.15625 + 0.09375 = 0.8125. Dropping the interval scaling would break the sloped rows.
  const AnimationCurve sloped{{0, 0, 0, 2}, {2, 1, -1, 0}};
  const AnimationCurve hill{{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}};
  const float inf = std::numeric_limits<float>::infinity();
  const CurveCase cases[] = {
      {"flat tangents, a quarter in", AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
      {"flat tangents, halfway", AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
      {"sloped, s = 0.25", sloped, 0.5f, 0.8125f},
      {"sloped, s = 0.5 overshoots", sloped, 1.0f, 1.25f},
      {"sloped, s = 0.75", sloped, 1.5f, 1.3125f},
      {"second segment of three keys", hill, 2.0f, 1.0f},
      {"exactly on a middle key", hill, 1.0f, 2.0f},
      {"before the first key", hill, -1.0f, 0.0f},
      {"after the last key", sloped, 5.0f, 1.0f},
      {"stepped (infinite out tangent)", AnimationCurve{{0, 3, 0, inf}, {1, 7, 0, 0}}, 0.99f, 3.0f},
      {"one key holds everywhere", AnimationCurve{{1, 4, 0, 0}}, -3.0f, 4.0f},
      {"empty curve", AnimationCurve{}, 0.5f, 0.0f},
      {"Linear", AnimationCurve::Linear(0, 1, 2, 5), 1.5f, 4.0f},
      {"Linear with equal times holds the end value", AnimationCurve::Linear(1, 1, 1, 5), 0.0f, 5.0f},
      {"EaseInOut", AnimationCurve::EaseInOut(0, 0, 1, 10), 0.25f, 1.5625f},
      {"Constant", AnimationCurve::Constant(0, 1, 2.5f), 0.7f, 2.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
  }
}

TEST(AnimationCurve, KeepsKeysSortedAndRefusesTwoAtOneTime) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(2, 1), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(1, 5), 1);
  // The refused key must change nothing: the length stays 3 and the value at time 1 stays 5, not
  // 9.
  EXPECT_EQ(curve.AddKey(1, 9), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1].value, 5);
  EXPECT_EQ(curve.startTime(), 0);
  EXPECT_EQ(curve.endTime(), 2);
}

TEST(AnimationCurve, ReadsJson) {
  std::string error;
  // The keys come in reverse time order and leave out the tangents that are zero, so this passes
  // only if the reader sorts them and fills in zeros. The result equals the sloped curve above at
  // s = 0.25.
  auto curve = AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [
      {"time": 2, "value": 1, "inTangent": -1},
      {"time": 0, "value": 0, "outTangent": 2}]})"),
                                        error);
  ASSERT_TRUE(curve.has_value()) << error;
  EXPECT_NEAR(curve->Evaluate(0.5f), 0.8125f, 1e-5f);

  // The reader also takes a plain array without the "keys" wrapper, and the ordered flavour of the
  // JSON type. Time 10 lies after the single key, so its value holds.
  auto bare = AnimationCurve::FromJson(nlohmann::ordered_json::parse(R"([{"time": 0, "value": 3}])"), error);
  ASSERT_TRUE(bare.has_value()) << error;
  EXPECT_EQ(bare->Evaluate(10), 3);
}

TEST(AnimationCurve, ReportsBadJson) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"(42)", "curve: expected an array of keys"},
      {R"({"points": []})", "curve: missing \"keys\""},
      {R"({"keys": {}})", "keys: expected an array of keys"},
      {R"([1, 2])", "curve[0]: expected an object"},
      {R"([{"value": 1}])", "curve[0]: missing \"time\""},
      {R"([{"time": "0", "value": 1}])", "curve[0].time: expected a number"},
      {R"([{"time": 0, "value": 1, "inTangent": null}])", "curve[0].inTangent: expected a number"},
      {R"([{"time": 0, "value": 1}, {"time": 0, "value": 2}])", "curve[1]: another key already sits at time"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), error).has_value()) << c.json;
    // The expected text may be a part of the message, so the reader can add detail after it.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
  }
}

}  // namespace
