/*
 * Flies pickup icons through the subclasses of ResourceAnimation and checks where they end and
 * when the end callback runs. PopParticles borrows icons from the pool of the currency's pickup
 * template, moves them over the given duration along curves, and gives them back at the end. The
 * tests step the runtime and read the icon's transform, which keeps its last position after the
 * release. The character is a moving object reached through a static pivot source, so both it and
 * the pivot must be set before a flight starts.
 */
#include "game/resources/ResourceAnimation.h"

#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "engine/core/Scene.h"
#include "game/resources/ResourceAnimationChop.h"
#include "game/resources/ResourceAnimationFillTrain.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/resources/ResourceAnimationSpend.h"

using namespace resources_test;
using namespace pellora;

namespace {

// The pivot source is a plain function pointer and cannot capture the fixture, so the pivot is
// kept in a global that SetUp fills and TearDown clears.
engine::Transform* gPivot = nullptr;
engine::Transform* TestPivot() { return gPivot; }

class ResourceAnimationTest : public ResourcesFixture {
 protected:
  void SetUp() override {
    ResourcesFixture::SetUp();
    engine::GameObject* character = scene.CreateGameObject("Character");
    character->transform().SetPosition({10, 0, 0});
    // The speed stays 0 unless a test sets it, so the character stands at x = 10 by default.
    mover = character->AddComponent<Mover>();
    gPivot = &character->transform();
    ResourceAnimation::characterPivotSource = &TestPivot;
  }
  void TearDown() override {
    gPivot = nullptr;
    ResourcesFixture::TearDown();
  }

  template <class A>
  A* MakeAnimation() {
    auto* animation = scene.CreateGameObject("Flight")->AddComponent<A>();
    return animation;
  }
  // The pool does not exist until the first icon is spawned, so a missing pool counts as no icons
  // in use.
  int UsedIcons() const { return pools->FindPool(icon) != nullptr ? pools->FindPool(icon)->CountUsedItems() : 0; }

  Mover* mover = nullptr;
};

// Straight lines keep positions easy to predict: curve value equals progress for the rise and the
// move.
void LinearCurves(ResourceAnimationChop& chop) {
  chop.m_CurveUp = engine::AnimationCurve::Linear(0, 0, 1, 1);
  chop.m_CurveMove = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Reaches the target halfway, so that the last steps sit on the character.
  chop.m_CurveDown = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
}

}  // namespace

TEST_F(ResourceAnimationTest, CountsOfZeroOrLessStillFlyOneIconAndOnlyTheLastCallsBack) {
  auto* chop = MakeAnimation<ResourceAnimationChop>();
  LinearCurves(*chop);
  struct Case {
    int count;
    int icons;
  };
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{4, 4}}) {
    int ends = 0;
    // The cast picks the overload that takes a Transform; a bare nullptr does not say which target
    // type is meant.
    chop->PopParticles(&wood, c.count, 1.0f, static_cast<engine::Transform*>(nullptr), [&] { ++ends; });
    EXPECT_EQ(UsedIcons(), c.icons) << c.count;
    runtime.Advance(1.0);
    EXPECT_EQ(ends, 0) << "the callback waits a frame after the release";
    // Three more frames cover the release and the extra frame before the callback, with some slack
    // for rounding of the time steps.
    runtime.Advance(3 * kFrame);
    EXPECT_EQ(UsedIcons(), 0);
    EXPECT_EQ(ends, 1) << c.count;
  }
  // The three cases run one after another and reuse icons, so the pool ends at the largest
  // simultaneous use, 4, and not at 1 + 1 + 4 = 6.
  EXPECT_EQ(pools->FindPool(icon)->Count(), 4);
}

TEST_F(ResourceAnimationTest, ChopIconsEndOnARunningCharacter) {
  auto* chop = MakeAnimation<ResourceAnimationChop>();
  LinearCurves(*chop);
  mover->speed = 6;
  glm::vec3 pivotAtEnd{0};
  // The position passed in is far from the character on purpose: the icon must end at the
  // character, not at x = 50.
  chop->PopParticles(&wood, 1, 1.0f, glm::vec3(50, 0, 0), [&] { pivotAtEnd = gPivot->position(); });
  engine::GameObject* iconObject = pools->gameObject().transform().GetChild(0).gameObject().activeSelf()
                                       ? &pools->gameObject().transform().GetChild(0).gameObject()
                                       : nullptr;
  ASSERT_NE(iconObject, nullptr);
  runtime.Advance(1.2);
  // Starting at x = 10 with 6 units per second, the character is near x = 16 after the one-second
  // flight, so a value above 15 shows that the callback ran and saw the moved pivot.
  ASSERT_GT(pivotAtEnd.x, 15.0f);
  // Two frames of running between its last step and the callback.
  const glm::vec3 target = pivotAtEnd + glm::vec3(0, 1, 0);
  // Running covers 6 / 60 = 0.1 units a frame, so two frames account for 0.2 and the limit of 0.3
  // leaves one frame of slack.
  EXPECT_LT(glm::length(iconObject->transform().position() - target), 0.3f);
  EXPECT_FALSE(iconObject->activeSelf());
}

TEST_F(ResourceAnimationTest, PlayerToTileArcsFromTheCharacterToThePosition) {
  auto* flight = MakeAnimation<ResourceAnimationPlayerToTile>();
  flight->m_MaxHeight = 3;
  // Keys are time, value, incoming and outgoing slope. These describe the arc 4t(1 - t): 0 at both
  // ends and 1 halfway, to be scaled by the maximum height of 3.
  flight->m_HeightCurve = engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
  flight->m_MoveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  int ends = 0;
  float highest = -1;
  flight->PopParticles(&wood, 1, 0.75f, glm::vec3(0, 0, 20), [&] { ++ends; });
  engine::GameObject* iconObject = &pools->gameObject().transform().GetChild(0).gameObject();
  EXPECT_LT(glm::length(iconObject->transform().position() - gPivot->position()), 1.0f + 1e-4f);
  // A flight of 0.75 s takes about 45 frames, so the cap of 60 only stops the loop if the callback
  // never comes.
  for (int i = 0; i < 60 && ends == 0; ++i) {
    runtime.Advance(kFrame);
    highest = std::max(highest, iconObject->transform().position().y);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(iconObject->activeSelf());
  EXPECT_GT(highest, 1.5f);
  const glm::vec3 end = iconObject->transform().position();
  EXPECT_NEAR(end.x, 0, 0.5f);
  EXPECT_NEAR(end.z, 20, 0.6f);
}

TEST_F(ResourceAnimationTest, FocusFlightsIgnoreThePositionOverloadAndFollowTheirFocus) {
  auto* spend = MakeAnimation<ResourceAnimationSpend>();
  int ends = 0;
  // The position overload neither spawns an icon nor calls back: the total of one end checked
  // further down belongs to the train flight alone.
  spend->PopParticles(&wood, 3, 1.0f, glm::vec3(0), [&] { ++ends; });
  EXPECT_EQ(UsedIcons(), 0);

  auto* train = MakeAnimation<ResourceAnimationFillTrain>();
  // The move curve reaches 1 at half time, so for the rest of the flight the icon sits on the
  // moving focus.
  train->m_MoveCurve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
  train->m_HeightCurve = engine::AnimationCurve::Constant(0, 1, 0);
  mover->speed = 6;
  glm::vec3 focusAtEnd{0};
  train->PopParticles(&wood, 1, 0.5f, gPivot, [&] {
    ++ends;
    focusAtEnd = gPivot->position();
  });
  engine::GameObject* iconObject = &pools->gameObject().transform().GetChild(0).gameObject();
  runtime.Advance(0.6);
  EXPECT_EQ(ends, 1);
  // After 0.5 s at 6 units per second the focus has gone from x = 10 to about 13; an icon aimed at
  // the starting point would stop near 10.
  EXPECT_GT(iconObject->transform().position().x, 12.0f);
  // Released in the frame the flight ends: one frame of running behind the focus.
  EXPECT_LT(glm::length(iconObject->transform().position() - focusAtEnd), 0.15f);
}

TEST_F(ResourceAnimationTest, WithoutAPickupTemplateNothingFliesAndTheCallbackRunsAtOnce) {
  auto* chop = MakeAnimation<ResourceAnimationChop>();
  wood.pickupTemplate = nullptr;
  int ends = 0;
  engine::LogCapture log;
  // No time is advanced before the checks, so the callback has to run inside PopParticles itself.
  // Code waiting for the end of a flight is therefore not left hanging.
  chop->PopParticles(&wood, 2, 1.0f, static_cast<engine::Transform*>(nullptr), [&] { ++ends; });
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "nothing flies"));
}
