/*
 * Moves a Runtime through chosen stretches of time and compares the values that tweens write, and
 * the callbacks they fire, with results worked out by hand. The fixture supplies a fresh runtime,
 * scene and object for each test, and its aliases only group the tests by topic. Tweens made
 * through the static Tween functions land in the runtime's TweenManager, which the tests also ask
 * to kill, count and find them. Sequences, loops, ids, links to objects and handles that outlive
 * their tween are all driven this way. Time scale is global state, so the fixture puts it back
 * afterwards.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Added to an Advance that has to reach a tween's end, so that rounding in the summed time can't
// leave the tween just short of it.
constexpr double kFrame = 1.0 / 60;

// A tolerance of 0 demands the exact value. The tests use it for end values, where a tween must
// land on its target and not merely near it.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() : scene(runtime.CreateScene("s")), object(scene.CreateGameObject("card")) {}
  // The scale is static and outlives the runtime, so a test that leaves it at 0 would freeze game
  // time for the tests after it.
  ~TweenFixture() override { Time::SetTimeScale(1); }

  TweenManager& tweens() { return runtime.System<TweenManager>(); }
  Transform& transform() { return object->transform(); }

  // Must stay declared before scene and object: members are initialised in this order, and both of
  // those are obtained from the runtime.
  Runtime runtime;
  Scene& scene;
  GameObject* object;
};

TEST(Ease, MapsProgressLikeTheStandardFormulas) {
  const struct {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutSine, 0.25f, 0.146447f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  // Walks the enum by number, which needs the values to run without gaps from 0 to InOutBounce; an
  // ease placed after that one would not be covered. The ends are compared exactly because tweens
  // are expected to land exactly.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 0), 0.0f) << e;
    EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 1), 1.0f) << e;
  }
  Ease parsed = Ease::Linear;
  EXPECT_TRUE(ParseEase("OutBack", parsed));
  EXPECT_EQ(parsed, Ease::OutBack);
  EXPECT_FALSE(ParseEase("OutBackk", parsed));
}

using TransformTweens = TweenFixture;

TEST_F(TransformTweens, ReachTheirEndValuesAlongTheEase) {
  transform().SetLocalScale(glm::vec3(0));
  Tween scale = Tween::Scale(transform(), 1, 0.5f).SetEase(Ease::Linear);
  Tween move = Tween::Move(transform(), {4, 0, 0}, 0.5f).SetEase(Ease::OutQuad);
  // Half of the duration: Linear gives 0.5, while OutQuad gives 1 - 0.5 * 0.5 = 0.75, and 0.75 of
  // 4 is 3.
  runtime.Advance(0.25);
  ExpectNear(transform().localScale(), glm::vec3(0.5f));
  ExpectNear(transform().position(), {3, 0, 0});
  runtime.Advance(0.25 + kFrame);
  ExpectNear(transform().localScale(), glm::vec3(1), 0);
  ExpectNear(transform().position(), {4, 0, 0}, 0);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TransformTweens, JumpHopsAboveTheStraightPath) {
  Tween::Jump(transform(), {4, 0, 0}, 2, 1, 0.8f).SetEase(Ease::Linear);
  // Halfway through a single hop of height 2: the straight path is at x = 2 and the hop adds its
  // full height to y.
  runtime.Advance(0.4);
  ExpectNear(transform().position(), {2, 2, 0}, 2e-3f);
  runtime.Advance(0.4 + kFrame);
  ExpectNear(transform().position(), {4, 0, 0}, 0);

  // A jump starts from wherever the object is, so it goes back to the origin first to keep the
  // expected numbers simple.
  transform().SetPosition({0, 0, 0});
  // Two hops in one second last 0.5 s each and cover 4 units of z each. After 0.25 s z is 2 and y
  // is at its peak of 1; after 0.5 s z is 4 and y is back to 0.
  Tween::Jump(transform(), {0, 0, 8}, 1, 2, 1).SetEase(Ease::Linear);
  runtime.Advance(0.25);  // top of the first of two hops
  ExpectNear(transform().position(), {0, 1, 2}, 2e-3f);
  runtime.Advance(0.25);  // between the hops
  ExpectNear(transform().position(), {0, 0, 4}, 2e-3f);
}

// Rotations are compared by what they do to a vector, because a quaternion and its negation stand
// for the same rotation and comparing components could fail on equal turns.
glm::vec3 Turned(const Transform& t, const glm::vec3& v) {
  return t.localRotation() * v;
}

TEST_F(TransformTweens, IncrementalRotationLoopsAccumulate) {
  GameObject* halo = scene.CreateGameObject("halo");
  Tween spin = Tween::LocalRotate(halo->transform(), {0, 0, -90}, 1.25f, RotateMode::LocalAxisAdd)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental)
                   .SetId("halo_welcome_back");
  runtime.Advance(3);  // 2.4 loops: -216 degrees
  // The x axis turned by -216 degrees is (cos 216, -sin 216) = (-0.809, 0.588).
  ExpectNear(Turned(halo->transform(), {1, 0, 0}), {-0.809017f, 0.587785f, 0});
  runtime.Advance(2);  // four loops: a full turn
  ExpectNear(Turned(halo->transform(), {1, 0, 0}), {1, 0, 0});
  EXPECT_TRUE(spin.IsActive());
  // Kill by id returns how many tweens it ended, and the handle sees the change at once, without
  // another frame.
  EXPECT_EQ(tweens().Kill("halo_welcome_back"), 1);
  EXPECT_FALSE(spin.IsActive());

  // Restart loops start over each time instead.
  halo->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  Tween::LocalRotate(halo->transform(), {0, 0, -90}, 1.25f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  // The same 2.4 loops now keep only the 0.4 of the current one, so 0.4 * -90 = -36 degrees in
  // place of -216.
  runtime.Advance(3);  // 0.4 of the third loop: -36 degrees
  ExpectNear(Turned(halo->transform(), {1, 0, 0}), {0.809017f, -0.587785f, 0});
}

TEST_F(TransformTweens, RotationModes) {
  // Beyond 360: the Euler angle itself runs, 3600 degrees being ten turns.
  Tween::Rotate(transform(), {0, 3600, 0}, 1.2f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  // 0.15 s of 1.2 s is an eighth, and an eighth of 3600 is 450 degrees. A rotation that took the
  // shorter way would not move at all, since 3600 degrees equals the starting direction.
  runtime.Advance(0.15);  // 450 degrees: a quarter turn past one full
  ExpectNear(transform().forward(), {1, 0, 0});
  runtime.Advance(1.05 + kFrame);
  ExpectNear(transform().forward(), {0, 0, 1});

  // Fast takes the shorter way: to 270 degrees is a quarter turn backwards.
  Tween::Rotate(transform(), {0, 270, 0}, 1, RotateMode::Fast).SetEase(Ease::Linear);
  // Halfway along the shorter way is -45 degrees, which turns forward towards negative x. The
  // longer way would stand at +135 degrees here.
  runtime.Advance(0.5);
  ExpectNear(transform().forward(), {-std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  runtime.Advance(0.5 + kFrame);
  ExpectNear(transform().forward(), {-1, 0, 0});
}

using TweenLoops = TweenFixture;

TEST_F(TweenLoops, YoyoPlaysBackAndEndsAtTheStartOnAnEvenCount) {
  float value = 0;
  int steps = 0;
  int completes = 0;
  Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 10, 1)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete([&steps] { ++steps; })
      .OnComplete([&completes] { ++completes; });
  runtime.Advance(0.5);
  EXPECT_NEAR(value, 5, 1e-3);
  // At 1.25 s the first loop is done and the second is a quarter of the way back: 10 * (1 - 0.25)
  // = 7.5.
  runtime.Advance(0.75);
  EXPECT_NEAR(value, 7.5, 1e-3);
  EXPECT_EQ(steps, 1);
  // Both loops are over, so the value rests exactly at its start. OnStepComplete has fired once
  // for each loop, OnComplete once for the whole tween.
  runtime.Advance(0.75 + kFrame);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 1);
}

// A frame longer than several loops reports each loop and lands where the loops add up to.
TEST_F(TweenLoops, AFrameSpanningSeveralLoopsCountsThemAll) {
  float value = 0;
  int steps = 0;
  Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1, 0.05f)
      .SetEase(Ease::Linear)
      .SetLoops(10, LoopType::Incremental)
      .OnStepComplete([&steps] { ++steps; });
  // Frame takes the 0.31 s as one step, unlike the smaller stretches elsewhere: 0.31 / 0.05 = 6.2
  // loops, so six steps are reported and Incremental has added up to 6.2.
  runtime.Frame(0.31);
  EXPECT_EQ(steps, 6);
  EXPECT_NEAR(value, 6.2f, 1e-3);
  // The total of 0.62 s would be 12.4 loops. The count stops at the tenth, and the value ends at
  // exactly 10 without running past it.
  runtime.Frame(0.31);
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(value, 10);
}

using TweenKilledInCallback = TweenFixture;

// Each case kills tweens from inside callbacks; every callback must run at most once and nothing may be
// touched after the kill.
TEST_F(TweenKilledInCallback, NeverCrashesNorRunsTwice) {
  struct Counts {
    // The order here is the order of the numbers in each expected row. An updates value of -1
    // means the count isn't checked, because it depends on how many frames the tween lives.
    int updates = 0, completes = 0, kills = 0, otherCompletes = 0, otherKills = 0;
  };
  const struct {
    const char* name;
    // The callbacks hold self and other by reference, which works because both handles live in the
    // loop body below until after Advance has returned.
    std::function<void(Tween&, Tween&, Counts&, TweenManager&)> wire;  // (self, other, counts, manager)
    Counts expected;
  } cases[] = {
      {"OnComplete kills itself",
       [](Tween& self, Tween&, Counts& c, TweenManager&) {
         self.OnComplete([&self, &c] {
           ++c.completes;
           self.Kill();
         });
       },
       {0, 1, 1, 1, 1}},
      {"OnComplete completes itself",
       [](Tween& self, Tween&, Counts& c, TweenManager&) {
         // Killing with completion from inside OnComplete asks for the completion that is already
         // under way, so it must not call the callback a second time.
         self.OnComplete([&self, &c] {
           ++c.completes;
           self.Kill(true);
         });
       },
       {0, 1, 1, 1, 1}},
      {"OnUpdate kills itself at once",
       [](Tween& self, Tween&, Counts& c, TweenManager&) {
         self.OnUpdate([&self, &c] {
           ++c.updates;
           self.Kill();
         });
       },
       {1, 0, 1, 1, 1}},
      {"OnUpdate kills the other tween",
       [](Tween& self, Tween& other, Counts& c, TweenManager&) {
         // Keeps calling Kill on a tween that is dead after the first update. The later calls do
         // nothing, so its OnKill count stays at 1.
         self.OnUpdate([&other, &c] {
           ++c.updates;
           other.Kill();
         });
       },
       {-1, 0, 1, 0, 1}},
      {"OnUpdate kills every tween by id, itself included",
       [](Tween& self, Tween& other, Counts& c, TweenManager& m) {
         // One call by id ends both tweens, including the one whose update is running at that
         // moment. Neither may complete afterwards.
         self.SetId("x");
         other.SetId("x");
         self.OnUpdate([&m, &c] {
           ++c.updates;
           m.Kill("x");
         });
       },
       {1, 0, 1, 0, 1}},
      {"OnKill kills again",
       [](Tween& self, Tween&, Counts& c, TweenManager&) {
         // Replaces the counting OnKill set in the loop below, so this one has to count by itself.
         // If both ran, kills would come to 2.
         self.OnKill([&self, &c] {
           ++c.kills;
           self.Kill();
         });
         self.OnUpdate([&self] { self.Kill(); });
       },
       {0, 0, 1, 1, 1}},
      {"OnComplete completes the other one",
       [](Tween& self, Tween& other, Counts& c, TweenManager&) {
         // The other tween is finished at about 0.1 s, half its own length. Nothing of it may be
         // left to complete again at 0.2 s.
         self.OnComplete([&other, &c] {
           ++c.completes;
           other.Kill(true);
         });
       },
       {0, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    Counts counts;
    float a = 0;
    float b = 0;
    Tween self = Tween::To([&a] { return a; }, [&a](float v) { a = v; }, 1, 0.1f);
    Tween other = Tween::To([&b] { return b; }, [&b](float v) { b = v; }, 1, 0.2f);
    self.OnKill([&counts] { ++counts.kills; });
    other.OnComplete([&counts] { ++counts.otherCompletes; }).OnKill([&counts] { ++counts.otherKills; });
    // Runs after the counters are attached, so that a case setting the same callback takes the
    // counter's place and not the reverse.
    c.wire(self, other, counts, tweens());
    // Well past both durations, 0.1 s and 0.2 s, so a callback that ran twice or a tween that
    // survived its kill would show.
    runtime.Advance(0.5);
    if (c.expected.updates >= 0) {
      EXPECT_EQ(counts.updates, c.expected.updates) << c.name;
    }
    EXPECT_EQ(counts.completes, c.expected.completes) << c.name;
    EXPECT_EQ(counts.kills, c.expected.kills) << c.name;
    EXPECT_EQ(counts.otherCompletes, c.expected.otherCompletes) << c.name;
    EXPECT_EQ(counts.otherKills, c.expected.otherKills) << c.name;
    EXPECT_FALSE(self.IsActive()) << c.name;
    EXPECT_FALSE(other.IsActive()) << c.name;
  }
}

// The callback kills its own tween, starts a new one and then still uses its captures. If the new
// tween took over the record at once, it would overwrite the callback that is still executing. The
// replacement must also run, 0.1 s later.
TEST_F(TweenKilledInCallback, AKilledTweensRecordIsNotReusedUnderItsCallback) {
  int first = 0;
  int second = 0;
  Tween replacement;
  Tween t = Tween::DelayedCall(runtime, 0.1, [] {});
  t.OnComplete([&] {
    t.Kill();
    replacement = Tween::DelayedCall(runtime, 0.1, [&second] { ++second; });
    ++first;
  });
  runtime.Advance(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// The kill comes from the item at time 0 while the sequence is playing. The interval and the
// second callback behind it must then never be reached.
TEST_F(TweenKilledInCallback, ASequenceKilledByItsOwnCallback) {
  int after = 0;
  TweenSequence s = tweens().CreateSequence();
  s.AppendCallback([&s] { s.Kill(); });
  s.AppendInterval(0.1f);
  s.AppendCallback([&after] { ++after; });
  runtime.Advance(0.5);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(after, 0);
}

using DelayedCalls = TweenFixture;

TEST_F(DelayedCalls, RunOnceAndCanBeCancelledById) {
  int despawned = 0;
  int other = 0;
  int byObject = 0;
  int byNumber = 0;
  // The id is a temporary string that is gone after this statement, yet the literal used to kill
  // it later matches. Ids are therefore compared by their text, not by address.
  Tween::DelayedCall(1, [&despawned] { ++despawned; }).SetId(std::string("powerup_despawn_7"));
  Tween::DelayedCall(1, [&other] { ++other; }).SetId("powerup_despawn_8");
  Tween::DelayedCall(1, [&byObject] { ++byObject; }).SetId(object);
  Tween::DelayedCall(1, [&byNumber] { ++byNumber; }).SetId(42);
  runtime.Advance(0.5);
  EXPECT_TRUE(tweens().IsTweening("powerup_despawn_7"));
  EXPECT_EQ(tweens().Kill("powerup_despawn_7"), 1);
  EXPECT_EQ(tweens().Kill(object), 1);
  EXPECT_EQ(tweens().Kill(42), 1);
  // An id that no tween carries is no error; the result is simply 0.
  EXPECT_EQ(tweens().Kill("powerup_despawn_9"), 0);
  runtime.Advance(1);
  EXPECT_EQ(despawned, 0);
  EXPECT_EQ(byObject, 0);
  EXPECT_EQ(byNumber, 0);
  EXPECT_EQ(other, 1);
  // Another second shows that a delayed call fires once and then leaves the manager, with no entry
  // left behind.
  runtime.Advance(1);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(DelayedCalls, TimeScaleZeroPausesGameTimeButNotRealTime) {
  int game = 0;
  int real = 0;
  float fade = 0;
  Tween::DelayedCall(1, [&game] { ++game; });
  // SetUpdate(true) puts a tween on unscaled time, which goes on while the time scale is 0.
  Tween::DelayedCall(1, [&real] { ++real; }).SetUpdate(true);
  Tween::Float(0, 1, 1, [&fade](float v) { fade = v; }).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  runtime.Advance(1.5);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(fade, 1);
  Time::SetTimeScale(1);
  // The game call gained nothing during the pause, so it still needs its whole second from here.
  runtime.Advance(1.0 + kFrame);
  EXPECT_EQ(game, 1);
}

using TweenSequences = TweenFixture;

TEST_F(TweenSequences, PlayItemsInOrderWithTheirCallbacks) {
  std::vector<std::string> log;
  transform().SetLocalScale(glm::vec3(1));
  TweenSequence s = tweens().CreateSequence();
  s.AppendCallback([&log] { log.push_back("begin"); })
      .Append(Tween::Scale(transform(), 2, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&log] { log.push_back("scaled"); })
      .Append(Tween::Move(transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .OnComplete([&log] { log.push_back("done"); });
  // The first callback sits at time 0 and fires in the very first frame, before the scale has got
  // anywhere near its end.
  runtime.Advance(kFrame);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  // Now 0.25 s in: the scale is halfway from 1 to 2, and the move behind it has not started, so
  // the position is untouched.
  runtime.Advance(0.25 - kFrame);
  ExpectNear(transform().localScale(), glm::vec3(1.5f));
  ExpectNear(transform().position(), {0, 0, 0});
  // At 0.75 s the scale has held its end value since 0.5 s and the move is halfway through its own
  // 0.5 s.
  runtime.Advance(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "scaled"}));
  ExpectNear(transform().localScale(), glm::vec3(2));
  ExpectNear(transform().position(), {0.5f, 0, 0});
  runtime.Advance(0.25 + kFrame);
  ExpectNear(transform().position(), {1, 0, 0}, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "scaled", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequences, JoinInsertAndIntervalPlaceItems) {
  float a = 0, b = 0, c = 0;
  int late = 0;
  // Capturing v by reference binds to the caller's float and not to the parameter, so the tween
  // may go on using it after this helper returns.
  auto to = [](float& v, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1, duration).SetEase(Ease::Linear);
  };
  TweenSequence s = tweens().CreateSequence();
  // Join starts b together with a, at 0. Insert places c at an absolute 0.75 s, which moves the
  // end of the sequence from 0.5 s to 1 s.
  s.Append(to(a, 0.5f)).Join(to(b, 0.25f)).Insert(0.75f, to(c, 0.25f));
  // Appending goes on from the latest end, so the interval covers 1 s to 1.5 s. The callback sits
  // at 1.5 s and adds no length.
  s.AppendInterval(0.5f).AppendCallback([&late] { ++late; });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  runtime.Advance(0.25 + kFrame);
  EXPECT_NEAR(a, 0.5f + kFrame * 2, 1e-3);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
  runtime.Advance(0.6);
  // At about 0.867 s c has run for 0.117 s of its 0.25 s, which is roughly 0.47.
  EXPECT_NEAR(c, (0.25 + kFrame + 0.6 - 0.75) / 0.25, 0.01);
  EXPECT_EQ(late, 0);
  runtime.Advance(0.7);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(late, 1);
}

TEST_F(TweenSequences, RestartAndYoyoLoops) {
  float v = 0;
  int calls = 0;
  TweenSequence restart = tweens().CreateSequence();
  restart.Append(Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 10, 1).SetEase(Ease::Linear))
      .AppendCallback([&calls] { ++calls; })
      .SetLoops(3);
  // Halfway through the second loop: the value has started over and stands at 5, and the callback
  // has fired for the first loop only.
  runtime.Advance(1.5);
  EXPECT_NEAR(v, 5, 1e-2);
  EXPECT_EQ(calls, 1);
  // 3.1 s is past the third and last loop. The value stays at the end, where a Yoyo sequence with
  // an even count returns to its start.
  runtime.Advance(1.6);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(v, 10);

  float w = 0;
  TweenSequence yoyo = tweens().CreateSequence();
  yoyo.Append(Tween::To([&w] { return w; }, [&w](float x) { w = x; }, 10, 1).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  runtime.Advance(1.25);
  EXPECT_NEAR(w, 7.5f, 1e-2);
  runtime.Advance(0.75 + kFrame);
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenSequences, RefuseStartedOrSharedTweens) {
  Tween item = Tween::Scale(transform(), 2, 1);
  TweenSequence first = tweens().CreateSequence();
  first.Append(item);
  TweenSequence second = tweens().CreateSequence();
  LogCapture log;
  // The item already belongs to the first sequence. The refusal is a warning, and the second
  // sequence stays empty with length 0.
  second.Append(item);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Only a fresh tween"));
  EXPECT_EQ(second.Duration(), 0);
  // Starts the first sequence; from then on it takes no more items.
  runtime.Advance(0.1);
  first.Append(Tween::Scale(transform(), 1, 1));
  EXPECT_TRUE(log.Contains(LogType::Warning, "has started"));
  // An item can't be ended on its own: the call only warns and the item lives on. Killing the
  // sequence takes its items with it.
  item.Kill();
  EXPECT_TRUE(log.Contains(LogType::Warning, "kill the sequence instead"));
  EXPECT_TRUE(item.IsActive());
  first.Kill();
  EXPECT_FALSE(item.IsActive());
}

using TweenLifetime = TweenFixture;

TEST_F(TweenLifetime, DiesQuietlyWithItsObject) {
  int callbacks = 0;
  Tween scale = Tween::Scale(transform(), 3, 1)
                    .OnUpdate([&callbacks, this] {
                      ++callbacks;
                      EXPECT_EQ(object->name(), "card");
                    })
                    .OnComplete([&callbacks] { ++callbacks; })
                    .OnKill([&callbacks] { ++callbacks; });
  GameObject* owner = scene.CreateGameObject("owner");
  struct Marker : Component {};
  auto* marker = owner->AddComponent<Marker>();
  int linked = 0;
  // A delayed call has no object of its own to follow. SetLink ties it to the component, and it
  // must not fire once the owner is gone.
  Tween::DelayedCall(0.5, [&linked] { ++linked; }).SetLink(marker);
  runtime.Advance(0.25);
  const int before = callbacks;
  // Destroying the object ends its tweens without a word: not even OnKill is called, unlike with
  // an explicit Kill.
  runtime.DestroyImmediate(object);
  runtime.DestroyImmediate(owner);
  runtime.Advance(1);
  EXPECT_EQ(callbacks, before);
  EXPECT_EQ(linked, 0);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenLifetime, KillByTargetAndKillWithCompletion) {
  GameObject* other = scene.CreateGameObject("other");
  Tween::Scale(transform(), 2, 1);
  Tween::Move(transform(), {1, 1, 1}, 1);
  Tween kept = Tween::Scale(other->transform(), 2, 1);
  EXPECT_EQ(tweens().KillTarget(&transform()), 2);
  EXPECT_TRUE(kept.IsActive());

  int completes = 0;
  int kills = 0;
  kept.OnComplete([&completes] { ++completes; }).OnKill([&kills] { ++kills; });
  // Kill(true) first puts the target at its end value, then calls OnComplete and OnKill once each.
  kept.Kill(true);
  ExpectNear(other->transform().localScale(), glm::vec3(2), 0);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  // A tween looping forever completes at the end of the loop it is in.
  float v = 0;
  Tween forever = Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental);
  // 2.5 loops in, so Complete finishes the third, and with Incremental loops that leaves the value
  // at 3.
  runtime.Advance(2.5);
  forever.Complete();
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenLifetime, StartValuesAreReadAfterTheDelay) {
  Tween t = Tween::Move(transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  runtime.Advance(0.25);
  // Moved while the tween still waits. The start is read at 0.5 s, so halfway is between 6 and 10,
  // at 8; a start read at creation would give 5.
  transform().SetPosition({6, 0, 0});
  runtime.Advance(0.25 + 0.5);
  ExpectNear(transform().position(), {8, 0, 0}, 0.05f);
  // Elapsed leaves out the delay: of the 1 s that has passed, 0.5 s counts.
  EXPECT_NEAR(t.Elapsed(), 0.5f, 0.02f);
}

TEST_F(TweenLifetime, RelativeEndAndCurveEase) {
  transform().SetPosition({1, 2, 3});
  // SetRelative makes the given vector an offset from the start: (1, 2, 3) + (1, 0, 0) = (2, 2,
  // 3).
  Tween::Move(transform(), {1, 0, 0}, 0.5f).SetRelative().SetEase(Ease::Linear);
  runtime.Advance(0.5 + kFrame);
  ExpectNear(transform().position(), {2, 2, 3}, 0);

  float v = 0;
  // The curve's key range (0..2) is stretched over the tween's second.
  Tween::Float(0, 10, 1, [&v](float x) { v = x; }).SetEase(AnimationCurve::EaseInOut(0, 0, 2, 1));
  // A quarter of the tween is 0.5 on the curve's 0..2 range. Its smooth step gives 3 * 0.25^2 - 2
  // * 0.25^3 = 0.15625, times 10.
  runtime.Advance(0.25);
  EXPECT_NEAR(v, 1.5625f, 0.05f);
}

TEST(TweenHandle, OutlivesItsRuntimeHarmlessly) {
  Tween handle;
  {
    Runtime runtime;
    handle = Tween::DelayedCall(runtime, 1, [] {});
    EXPECT_TRUE(handle.IsActive());
  }
  // The runtime and its tweens are gone, but the handle can still be asked and chained. It reports
  // inactive, ignores the calls and gives a duration of 0.
  EXPECT_FALSE(handle.IsActive());
  handle.Kill();
  handle.SetEase(Ease::InQuad).OnComplete([] {});
  EXPECT_EQ(handle.Duration(), 0);
}

}  // namespace
