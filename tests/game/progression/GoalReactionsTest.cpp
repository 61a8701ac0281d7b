/*
 * Checks what happens in a world once one of its goals completes, both in play and while a saved
 * world is restored. A test assembles tiles from JSON fragments, builds a GoalsFixture over them,
 * confirms that loadError is empty and calls Load. It then fires the ManualGoal with a flag, false
 * for play and true for restoring, and advances the runtime where delays have to pass. Objects
 * refer to each other by path, so the names in the fragments have to agree with those in the
 * links. Icon flights end when the test calls LandAll, and rewards are checked after that.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GoalsFixture.h"
#include "engine/anim/Animator.h"
#include "game/progression/BoatAnimationProgression.h"
#include "game/progression/CallbackGoalReaction.h"
#include "game/progression/GoalReactionResources.h"
#include "game/progression/StartPathTravelGoalReaction.h"
#include "game/transport/Circuit.h"
#include "game/transport/TrackFollower.h"
#include "game/unlock/InteractableArea.h"
#include "game/transport/TransportFixture.h"

using namespace goals_test;

namespace {

const std::string GoalLink = Link("Forest/Start/Goal", "ManualGoal");

std::string GoalObject() {
  return Object("Goal", "{\"type\": \"ManualGoal\"}, {\"type\": \"Animator\", \"controller\": {\"asset\": \"Quest\"}}");
}

// Takes rewards as a comma-separated run of Amount fragments, without brackets. The icon flight is
// a child object named Flight, and both the link here and FlightOf depend on that name.
std::string RewardReaction(const std::string& rewards, float delay) {
  return Object("Reward", "{\"type\": \"GoalReactionResources\", \"m_CompositeGoal\": " + GoalLink +
                              ", \"m_CurrenciesRewards\": [" + rewards + "], \"m_DelayBeforeGoal\": " +
                              std::to_string(delay) + ", \"m_ResourceAnimation\": " +
                              Link("Forest/Start/Reward/Flight", "ManualFlight") + "}",
                Object("Flight", "{\"type\": \"ManualFlight\"}"));
}

// Dereferences the result, so it suits only worlds built with RewardReaction. Code that also runs
// without a flight tests the pointer from Find instead.
ManualFlight& FlightOf(const GoalsFixture& w) {
  return *w.Find<ManualFlight>("Flight");
}

struct ReactionCase {
  const char* kind;
  std::string reaction;
  // What the world shows once the goal completed, in play (false) or restoring (true).
  std::function<void(GoalsFixture&, bool isInitializing)> expect;
};

}  // namespace

// Runs each kind twice, in a new world each time. The trigger and the rewards belong to play
// alone, so they must be absent after restoring. The finished-world mark, the activated area and
// the scenario's end state must be there both times, or a reloaded world would differ from the one
// that was left.
TEST(GoalReaction, EachKindRedoesOnlyWhatARestoredWorldMustShow) {
  const std::vector<ReactionCase> cases = {
      {"GoalReactionAnimation",
       Object("Animation", "{\"type\": \"GoalReactionAnimation\", \"m_CompositeGoal\": " + GoalLink +
                               ", \"m_Animator\": " + Link("Forest/Start/Goal", "Animator") +
                               ", \"TriggerName\": \"Done\"}"),
       [](GoalsFixture& w, bool init) {
         EXPECT_EQ(w.Find<engine::Animator>("Goal")->GetBool("Done"), !init) << "the animation plays only in play";
       }},
      {"GoalReactionEndWorld",
       Object("End", "{\"type\": \"GoalReactionEndWorld\", \"m_CompositeGoal\": " + GoalLink + "}"),
       [](GoalsFixture& w, bool) { EXPECT_TRUE(w.gameDataManager->IsWorldFinished(0)) << "the mark is kept either way"; }},
      {"GoalReactionResources", RewardReaction(facilities_test::Amount("Wood", 7), 0.5f),
       [](GoalsFixture& w, bool init) {
         EXPECT_EQ(w.wood->Value(), init ? 0 : 7) << "rewards are earned once, in play";
       }},
      {"CallbackGoalReaction",
       Area("Forest/Start", "Spot") + "," +
           Object("Callback", "{\"type\": \"CallbackGoalReaction\", \"goal\": " + GoalLink +
                                  ", \"delayInSeconds\": 1, \"action\": [{\"object\": \"Forest/Start/Other\", "
                                  "\"operation\": \"Activate\"}]}") +
           "," + Object("Other", "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}"),
       [](GoalsFixture& w, bool) {
         EXPECT_TRUE(w.Find<pellora::InteractableArea>("Other")->IsActive()) << "the end state is shown either way";
       }},
      {"GoalReactionScenario",
       "{\"name\": \"Bridge\", \"active\": false}," +
           Object("Story", "{\"type\": \"Scenario\"}, {\"type\": \"GoalReactionScenario\", \"m_CompositeGoal\": " +
                               GoalLink + ", \"m_Scenario\": " + Link("Forest/Start/Story", "Scenario") +
                               "}, {\"type\": \"ScenarioActivation\", \"m_Objects\": [{\"object\": \"Forest/Start/Bridge\"}]}"),
       [](GoalsFixture& w, bool) {
         engine::Transform* bridge = w.Tile(0)->transform().Find("Bridge");
         ASSERT_NE(bridge, nullptr);
         EXPECT_TRUE(bridge->gameObject().activeSelf()) << "the scenario's end state is shown either way";
       }},
  };
  for (const ReactionCase& c : cases) {
    for (const bool init : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (init ? " restoring" : " in play"));
      GoalsFixture w(GoalObject() + "," + c.reaction);
      ASSERT_EQ(w.loadError, "");
      w.Load();
      std::vector<bool> reacted;
      auto token = pellora::GoalReaction::OnAnyReaction.Add([&](pellora::GoalReaction&, bool flag) { reacted.push_back(flag); });
      w.Find<ManualGoal>("Goal")->Fire(init);
      // Longer than the longest delay among the cases, the 1 second of CallbackGoalReaction, so a
      // delayed reaction has run before the check.
      w.runtime.Advance(1.5);
      if (ManualFlight* flight = w.Find<ManualFlight>("Flight")) flight->LandAll();
      // The event is static and outlives this pass, while the handler refers to the local vector,
      // so it has to come off before the pass ends.
      pellora::GoalReaction::OnAnyReaction.Remove(token);
      c.expect(w, init);
      EXPECT_LE(reacted.size(), 1u);
    }
  }
}

TEST(GoalReactionResources, FliesAtLeastTwentyIconsAndGrantsEachRewardOnceWhenItsFlightEnds) {
  GoalsFixture w(GoalObject() + "," +
                 RewardReaction(facilities_test::Amount("Wood", 5) + ", " + facilities_test::Amount("Stone", 45), 1.0f));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  w.Find<ManualGoal>("Goal")->Fire(false);
  w.runtime.Advance(0.5);
  EXPECT_TRUE(FlightOf(w).flights.empty()) << "the delay comes first";
  w.runtime.Advance(0.6);
  ASSERT_EQ(FlightOf(w).flights.size(), 2u);
  // Twenty is a floor for the icons, not for the grant: 5 wood fly as 20 icons and add 5, while 45
  // stone fly as 45.
  EXPECT_EQ(FlightOf(w).flights[0].count, 20);
  EXPECT_EQ(FlightOf(w).flights[1].count, 45);
  EXPECT_FLOAT_EQ(FlightOf(w).flights[0].duration, 1.5f);
  EXPECT_EQ(w.wood->Value(), 0) << "nothing before the icons land";
  FlightOf(w).LandAll();
  EXPECT_EQ(w.wood->Value(), 5);
  EXPECT_EQ(w.stone->Value(), 45);
}

TEST(CallbackGoalReaction, TwoCompletionsWithinItsDelayRunTheCallbacksOnceAfterTheSecond) {
  GoalsFixture w(GoalObject() + "," +
                 Object("Callback", "{\"type\": \"CallbackGoalReaction\", \"goal\": " + GoalLink +
                                        ", \"delayInSeconds\": 2, \"action\": [{\"object\": \"Forest/Start/Other\", "
                                        "\"operation\": \"Activate\"}]}") +
                 "," + Object("Other", "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* other = w.Find<pellora::InteractableArea>("Other");
  std::vector<bool> activations;
  other->OnAreaActivated.Add([&](bool flag) { activations.push_back(flag); });
  w.Find<ManualGoal>("Goal")->Fire(false);
  w.runtime.Advance(1.5);
  w.Find<ManualGoal>("Goal")->Fire(false);
  // The second completion at 1.5 seconds restarts the 2-second delay, moving the call from 2.0 to
  // 3.5. At 3.4 nothing has run, and 0.2 later it has.
  w.runtime.Advance(1.9);
  EXPECT_TRUE(activations.empty());
  w.runtime.Advance(0.2);
  EXPECT_EQ(activations, (std::vector<bool>{false}));
  w.runtime.Advance(3.0);
  EXPECT_EQ(activations.size(), 1u);
  // Restoring runs them at once and passes the flag on.
  w.Find<ManualGoal>("Goal")->Fire(true);
  EXPECT_EQ(activations, (std::vector<bool>{false, true}));
}

TEST(BoatAnimationProgression, MapsTheGroupsProgressOntoItsStates) {
  struct Case {
    float current, target;
    int state;
  };
  // The state is the fraction reached times 4, rounded down and held between 0 and 4. So 7 of 10
  // gives 2.8 and state 2, 2.4 gives 0.96 and state 0, and 12 of 10 would give 4.8 but stays at 4.
  for (const Case& c : {Case{7, 10, 2}, Case{10, 10, 4}, Case{0, 10, 0}, Case{-1, 10, 0}, Case{12, 10, 4},
                        Case{2.4f, 10, 0}, Case{2.5f, 10, 1}}) {
    EXPECT_EQ(pellora::BoatAnimationProgression::StateFor(c.current, c.target, 4), c.state)
        << c.current << " of " << c.target;
  }
}

namespace {

// A walker's path over three tiles that waits at its start for the goal on the open first tile.
GoalsFixture::Tiles WalkerPath() {
  using transport_test::TrackTile;
  const std::string goalAndReaction =
      Object("Goal", "{\"type\": \"ManualGoal\"}") + "," +
      Object("Start", "{\"type\": \"StartPathTravelGoalReaction\", \"firstTrack\": " +
                          Link("Forest/T0/Piece", "Track") + ", \"goal\": " + Link("Forest/T0/Goal", "ManualGoal") + "}");
  // With m_StartTravel false the walker stands on the first tile until the reaction sends it off.
  // The template name here must match the one in WalkerTemplate.
  return {TrackTile(0, "\"m_UnlockAtStart\": true",
                    "\"m_TrackStep\": \"START\", \"m_TrackType\": \"PATH\", \"m_FollowType\": \"Normal\", "
                    "\"m_StartTravel\": false, \"m_ObjectFollower\": {\"template\": \"Walker\"}",
                    "", goalAndReaction) +
          "," + TrackTile(2, "\"m_UnlockAtStart\": true", "") + "," +
          TrackTile(4, "\"m_UnlockAtStart\": true", "\"m_TrackStep\": \"END\"")};
}

const char* WalkerTemplate =
    R"({"name": "Walker", "components": [{"type": "TrackFollower", "m_Speed": 5, "m_SizeFront": 1, "m_OffsetUnlock": 2}]})";

}  // namespace

TEST(StartPathTravelGoalReaction, AWalkerSetsOffInPlayAndStandsAtItsEndWhenRestored) {
  for (const bool init : {false, true}) {
    SCOPED_TRACE(init ? "restoring" : "in play");
    GoalsFixture w(WalkerPath(), WalkerTemplate);
    ASSERT_EQ(w.loadError, "");
    w.Load();
    auto* reaction = w.Find<pellora::StartPathTravelGoalReaction>("Start");
    pellora::TrackFollower* walker = reaction->Follower();
    ASSERT_NE(walker, nullptr);
    w.runtime.Advance(1.0);
    EXPECT_NEAR(walker->Percent(), 0.0, 1e-6) << "it waits for its goal";
    w.Find<ManualGoal>("Goal")->Fire(init);
    if (init) {
      // No time passes between the completion and this check, so a restored walker is put at the
      // end directly and does not walk there.
      EXPECT_NEAR(walker->Percent(), 1.0, 1e-6);
    } else {
      EXPECT_TRUE(walker->IsTravelling());
      w.runtime.Advance(1.0);
      // The bounds only ask that the walker is under way: clearly off the start after a second,
      // and still short of halfway.
      EXPECT_GT(walker->Percent(), 0.1);
      EXPECT_LT(walker->Percent(), 0.5);
    }
  }
}
