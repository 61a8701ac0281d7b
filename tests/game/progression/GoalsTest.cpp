/*
 * Runs goals end to end: a test builds a small world from JSON, loads it, completes goals through
 * the components they watch, and often restarts over the same data folder to see the completion
 * come back. The flag passed with a completion tells the cases apart: false in play, true while
 * restoring, and restoring must not send a goal_complete event. Listeners on a single goal can be
 * added only once the map is loaded. Tests that must catch a completion during the load therefore
 * call Rebuild(), listen to the static OnAnyGoalComplete, and then call Load(). Component pointers
 * are fetched again after each restart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GoalsFixture.h"
#include "engine/physics/SphereCollider.h"
#include "game/facilities/PickableObject.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/progression/CircuitPanelGoalProxy.h"
#include "game/progression/CompositeGoal.h"
#include "game/progression/GoalDependentTriggerZone.h"
#include "game/progression/InteractableAreaGoal.h"
#include "game/progression/PickableObjectGoal.h"
#include "game/progression/ResourceDestroyedGoal.h"
#include "game/progression/ResourceGoal.h"
#include "game/progression/ResourceGoalZone.h"
#include "game/progression/ResourceHitGoal.h"
#include "game/progression/SavedGoalFlags.h"
#include "game/progression/TileUnlockedGoal.h"
#include "game/resources/Resource.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/world/Tile.h"

using namespace goals_test;
using pellora::CompositeGoal;
using pellora::IGoal;

namespace {

// Every completion a goal reports: the flag of each.
struct Completions {
  // One entry per completion, in order, so a comparison checks number and kind at once: {false}
  // means exactly one completion, in play.
  std::vector<bool> flags;
  void Watch(pellora::Goal& goal) {
    // The listener keeps this object's address and is not removed, so the object has to stay in
    // place while the goal can still report. Assigning {} to it empties the flags without moving
    // it.
    goal.OnGoalComplete().Add([this](IGoal&, bool isInitializing) { flags.push_back(isInitializing); });
  }
};

// The goal sits on the same object as the area it watches, so one name finds both.
std::string AreaGoal(const std::string& tilePath, const std::string& name) {
  return Area(tilePath, name,
              "{\"type\": \"InteractableAreaGoal\", \"interactableArea\": " +
                  Link(tilePath + "/" + name, "InteractableArea") + "}");
}

// The tree is looked for on the open tile "Start"; `name` is a separate object beside it.
std::string HitGoal(const std::string& name, const std::string& tree, bool doNotRespawn) {
  return Object(name, "{\"type\": \"ResourceHitGoal\", \"resource\": " + Link("Forest/Start/" + tree, "Resource") +
                          ", \"doNotRespawn\": " + (doNotRespawn ? "true" : "false") + "}");
}

// Three goals of three kinds on two tiles, and the quest that waits for all of them with its panel.
struct QuestWorld : GoalsFixture {
  // Visit and HitTree stand on the open tile, Opened on the closed one, so the quest cannot finish
  // before the test opens "East". The links are full paths and must follow the names of the
  // objects built here.
  QuestWorld()
      : GoalsFixture(AreaGoal("Forest/Start", "Visit") + "," + Tree("Tree") + "," + HitGoal("HitTree", "Tree", false) +
                         "," +
                         Object("Quest",
                                "{\"type\": \"CompositeGoal\", \"dependencyGoals\": [" +
                                    Link("Forest/Start/Visit", "InteractableAreaGoal") + ", " +
                                    Link("Forest/Start/HitTree", "ResourceHitGoal") + ", " +
                                    Link("Forest/East/Opened", "TileUnlockedGoal") +
                                    "]}, {\"type\": \"CircuitPanelGoalProxy\", \"m_CompositeGoal\": " +
                                    Link("Forest/Start/Quest", "CompositeGoal") +
                                    ", \"m_ResourceGoalPanel\": " + Link("Forest/Start/Quest/Panel", "ResourceGoalPanel") +
                                    ", \"m_IconTag\": \"Star\"}",
                                Object("Panel", "{\"type\": \"Text\"}, {\"type\": \"ResourceGoalPanel\"}")),
                     Object("Opened", "{\"type\": \"TileUnlockedGoal\"}")) {}
  // Found anew on each call, so these helpers also work after a restart.
  CompositeGoal& Quest() { return *Find<CompositeGoal>("Quest"); }
  // Calls the hit directly with the player's tool holder; no swing or collision is simulated.
  void Hit() { Find<pellora::Resource>("Tree")->OnHit(Holder()); }
  void Visit() { Find<pellora::InteractableAreaGoal>("Visit")->Area()->OnEnter(); }
};

}  // namespace

// Walks through visit, hit and tile opening, checking the count, the panel, the log and the events
// on the way, then repeats the load to see the same quest complete without a report.
TEST(CompositeGoal, CompletesOnceAfterItsThirdDependencyAndAgainSilentlyAfterARestart) {
  QuestWorld w;
  ASSERT_EQ(w.loadError, "");
  w.Load();
  LogRecorder log;
  Completions quest;
  std::vector<bool> dependencies;
  quest.Watch(w.Quest());
  // Records the dependencies separately from the quest's own completion, so three entries here
  // stand against a single one in `quest`.
  w.Quest().OnDependencyGoalComplete.Add([&](IGoal&, bool init) { dependencies.push_back(init); });
  auto* panel = w.Find<pellora::ResourceGoalPanel>("Panel");
  EXPECT_EQ(panel->Text(), "<size=125%>0</size>/3<sprite name=Star_Curved>");

  w.Visit();
  w.Hit();
  w.Hit();  // a second hit of the same resource counts once
  // Three actions but two goals: the visit gives one and both hits together give one.
  EXPECT_EQ(w.Quest().GoalCompleteCount(), 2);
  EXPECT_TRUE(quest.flags.empty());
  EXPECT_EQ(panel->Text(), "<size=125%>2</size>/3<sprite name=Star_Curved>");

  // Opens "East" in play, which completes the third dependency and with it the quest, inside this
  // call.
  w.Tile(2)->Activate(false);
  EXPECT_EQ(dependencies, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(quest.flags, (std::vector<bool>{false}));
  EXPECT_TRUE(log.Contains("[CompositeGoal] Dependency Goal id="));
  EXPECT_TRUE(log.Contains("[CompositeGoal] Composite Goal id=" + std::to_string(w.Quest().GoalId()) + " complete!"));
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "the panel goes once the quest is done";

  // Four goals reported in play, each with its tile and its kind.
  std::vector<std::string> kinds;
  // Other kinds of events may be recorded too, so only goal_complete is looked at; its second
  // property carries the kind as a string.
  for (const auto& [type, properties] : w.events.events) {
    if (type != "goal_complete") continue;
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].first, "position_tag");
    kinds.push_back(std::get<std::string>(properties[1].second));
  }
  // The quest comes last, because it is reported only after the dependency that finished it.
  EXPECT_EQ(kinds, (std::vector<std::string>{"InteractableAreaGoal", "ResourceHitGoal", "TileUnlockedGoal",
                                             "CompositeGoal"}));

  // The flagged goals read their flags, the tile restores itself: the quest completes while restoring,
  // and nothing is reported.
  w.gameDataManager->Save();
  w.Restart();
  EXPECT_TRUE(w.Quest().IsComplete());
  EXPECT_EQ(w.GoalEvents(), 0) << "no goal_complete while restoring";
  // The visited area stays switched off after the restart, so it cannot be visited a second time.
  EXPECT_FALSE(w.Find<pellora::InteractableAreaGoal>("Visit")->Area()->IsActive());
  EXPECT_TRUE(w.Find<pellora::ResourceHitGoal>("HitTree")->HasResourceBeenHit());
}

TEST(CompositeGoal, LeavesOutAMissingDependencyAndCountsATriggerZoneByItself) {
  // A quest listing no goal at all stays open; one listing only a trigger zone completes through it.
  GoalsFixture z(AreaGoal("Forest/Start", "Visit") + "," +
                 Object("Gate", "{\"type\": \"SphereCollider\", \"isTrigger\": true}, "
                                "{\"type\": \"GoalDependentTriggerZone\", \"goal\": " +
                                    Link("Forest/Start/Visit", "InteractableAreaGoal") + "}") +
                 "," +
                 Object("Quest", "{\"type\": \"CompositeGoal\", \"dependencyGoals\": [null, " +
                                     Link("Forest/Start/Gate", "GoalDependentTriggerZone") + "]}"));
  ASSERT_EQ(z.loadError, "");
  // Made before the load, because the missing goal is complained about while the map comes up.
  LogRecorder log;
  z.Load();
  EXPECT_TRUE(log.Contains("[CompositeGoal] Quest lists a goal that does not exist"));
  auto& quest = *z.Find<CompositeGoal>("Quest");
  // Two entries are listed, the null is left out, and one remains to be completed.
  EXPECT_EQ(quest.GoalCount(), 1);
  // Visit is not a dependency of the quest. It only brings the gate to the point of waiting for
  // the player, whose entry then completes the gate and through it the quest.
  z.Find<pellora::InteractableAreaGoal>("Visit")->Area()->OnEnter();
  auto* gate = z.Find<pellora::GoalDependentTriggerZone>("Gate");
  EXPECT_TRUE(gate->IsWaitingForPlayer());
  // The trigger is called by hand with a collider added to the player's object; no physics step is
  // needed.
  gate->OnTriggerEnter(*z.player->gameObject().AddComponent<engine::SphereCollider>());
  EXPECT_TRUE(quest.IsComplete());
}

TEST(GoalDependentTriggerZone, WaitsForThePlayerInPlayAndCompletesAtOnceWhenRestored) {
  GoalsFixture w(AreaGoal("Forest/Start", "Visit") + "," +
                 Object("Gate", "{\"type\": \"SphereCollider\", \"isTrigger\": true}, "
                                "{\"type\": \"GoalDependentTriggerZone\", \"goal\": " +
                                    Link("Forest/Start/Visit", "InteractableAreaGoal") + "}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* gate = w.Find<pellora::GoalDependentTriggerZone>("Gate");
  Completions completions;
  // Keeps the ids the gate reports, to see which goal it names in its own completion.
  std::vector<std::int32_t> reported;
  completions.Watch(*gate);
  gate->OnGoalComplete().Add([&](IGoal& g, bool) { reported.push_back(g.GoalId()); });

  engine::GameObject* stranger = w.scene->CreateGameObject("Stranger");
  auto* strangerBody = stranger->AddComponent<engine::SphereCollider>();
  auto* playerBody = w.player->gameObject().AddComponent<engine::SphereCollider>();
  // Coming too early is not remembered: after the visit below, the gate still waits for the player
  // to enter.
  gate->OnTriggerEnter(*playerBody);
  EXPECT_TRUE(completions.flags.empty()) << "the wrapped goal is not done yet";

  w.Find<pellora::InteractableAreaGoal>("Visit")->Area()->OnEnter();
  EXPECT_TRUE(gate->IsWaitingForPlayer());
  gate->OnTriggerEnter(*strangerBody);
  EXPECT_TRUE(completions.flags.empty()) << "only the player opens it";
  gate->OnTriggerEnter(*playerBody);
  // The second entry must add nothing, so that the flags hold one completion.
  gate->OnTriggerEnter(*playerBody);
  EXPECT_EQ(completions.flags, (std::vector<bool>{false}));
  // The gate passes on the goal it wraps, not itself, so the listener receives the id of Visit.
  EXPECT_EQ(reported, (std::vector<std::int32_t>{w.Find<pellora::InteractableAreaGoal>("Visit")->GoalId()}));
  EXPECT_FALSE(w.Find<engine::SphereCollider>("Gate")->enabled());

  // Nobody enters the gate after this restart; it is done and its collider is off from the load
  // alone.
  w.Restart();
  EXPECT_TRUE(w.Find<pellora::GoalDependentTriggerZone>("Gate")->IsDone());
  EXPECT_FALSE(w.Find<engine::SphereCollider>("Gate")->enabled());
  EXPECT_EQ(w.GoalEvents(), 0);
}

// With a health of 3 a single hit leaves the tree standing, so its vanishing after the restart
// comes from the goal and not from being used up.
TEST(ResourceHitGoal, WithDoNotRespawnHidesItsResourceAfterARestart) {
  GoalsFixture w(Tree("Tree", 3) + "," + HitGoal("Hit", "Tree", true) + "," + Tree("Other", 3) + "," +
                 HitGoal("HitOther", "Other", false));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  w.Find<pellora::Resource>("Tree")->OnHit(w.Holder());
  EXPECT_TRUE(w.Find<pellora::Resource>("Tree")->gameObject().activeSelf()) << "in play the resource stays";
  // Only the goal of the tree that was hit reports; HitOther watches another tree and stays quiet
  // in play.
  EXPECT_EQ(w.GoalEvents(), 1);

  w.Restart();
  auto* goal = w.Find<pellora::ResourceHitGoal>("Hit");
  EXPECT_TRUE(goal->HasResourceBeenHit());
  EXPECT_FALSE(w.Find<pellora::Resource>("Tree")->gameObject().activeSelf());
  EXPECT_EQ(w.GoalEvents(), 0);
  // Both goals stand on one tile and share the flag: the second one completes too, but its resource,
  // without doNotRespawn, stays.
  EXPECT_TRUE(w.Find<pellora::ResourceHitGoal>("HitOther")->HasResourceBeenHit());
  EXPECT_TRUE(w.Find<pellora::Resource>("Other")->gameObject().activeSelf());
}

TEST(ResourceDestroyedGoal, CompletesWhenItsResourceIsEmptiedAndIsRestoredFromItsFlag) {
  GoalsFixture w(Tree("Great", 2) + "," +
                 Object("Felled", "{\"type\": \"ResourceDestroyedGoal\", \"resource\": " +
                                      Link("Forest/Start/Great", "Resource") + "}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  Completions completions;
  completions.Watch(*w.Find<pellora::ResourceDestroyedGoal>("Felled"));
  // The first of the two hits that the health of 2 allows; the second empties the tree.
  w.Find<pellora::Resource>("Great")->OnHit(w.Holder());
  EXPECT_TRUE(completions.flags.empty()) << "a hit is not a felling";
  w.Find<pellora::Resource>("Great")->OnHit(w.Holder());
  EXPECT_EQ(completions.flags, (std::vector<bool>{false}));
  // The key is built from the tile and the kind of goal and carries no object name, which is why
  // goals of one kind on one tile share a flag.
  EXPECT_TRUE(w.Store().GetBool("TILE_0_0_0_ResourceDestroyed"));

  w.Restart();
  EXPECT_TRUE(w.Find<pellora::ResourceDestroyedGoal>("Felled")->HasResourceBeenDestroyed());
  EXPECT_EQ(w.GoalEvents(), 0);
}

namespace {

// Area, zone and goal share the object "Delivery". The flight is its child, and goods sent off
// arrive when the test calls LandAll(), which keeps the timing in the test's hands.
std::string DeliveryZone(const std::string& tilePath, int wood, int stone) {
  return Object("Delivery",
                "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}, "
                "{\"type\": \"ResourceGoalZone\", \"currencyObjectives_\": [" +
                    facilities_test::Amount("Wood", wood) + ", " + facilities_test::Amount("Stone", stone) +
                    "], \"resourceAnimationPlayerToTile\": " + Link(tilePath + "/Delivery/Flight", "ManualFlight") +
                    "}, {\"type\": \"ResourceGoal\", \"resourceGoalZone\": " +
                    Link(tilePath + "/Delivery", "ResourceGoalZone") + "}",
                Object("Flight", "{\"type\": \"ManualFlight\"}"));
}

// Goes through the zone's own child, so after a restart it needs the new zone.
ManualFlight& FlightOf(pellora::ResourceGoalZone& zone) {
  return *zone.transform().Find("Flight")->gameObject().GetComponent<ManualFlight>();
}

}  // namespace

// Three stages over one data folder: 3 of 5 wood delivered, the rest delivered after a restart,
// and a last load that finds everything paid.
TEST(ResourceGoalZone, TakesTheDeliveryKeepsItAcrossARestartAndCompletesAtLoadOnceDelivered) {
  GoalsFixture w(DeliveryZone("Forest/Start", 5, 2));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* zone = w.Find<pellora::ResourceGoalZone>("Delivery");
  ASSERT_TRUE(zone->IsActive()) << "the zone on an open tile asks at once";
  Completions completions;
  completions.Watch(*w.Find<pellora::ResourceGoal>("Delivery"));
  // Less than the 5 wood asked for, so the zone can take all of it and still stay open.
  w.wood->GainCurrency(3, pellora::EEARNTYPE::NONE);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  zone->Area()->OnExit();
  // The player has already left; what is in the air still counts once it lands.
  FlightOf(*zone).LandAll();
  EXPECT_EQ(w.wood->Value(), 0);
  EXPECT_TRUE(completions.flags.empty());
  w.gameDataManager->Save();

  // Part paid, across a restart.
  w.Restart();
  zone = w.Find<pellora::ResourceGoalZone>("Delivery");
  // The 3 wood landed before the save are remembered, so 2 wood and 2 stone are still owed.
  EXPECT_EQ(zone->CurrencyObjectives()[0].currentAmount, 3);
  EXPECT_TRUE(zone->IsActive());
  // The goal watched before went with the old map, so the flags are emptied and the new goal is
  // watched.
  completions = {};
  completions.Watch(*w.Find<pellora::ResourceGoal>("Delivery"));
  w.wood->GainCurrency(10, pellora::EEARNTYPE::NONE);
  w.stone->GainCurrency(10, pellora::EEARNTYPE::NONE);
  zone->Area()->OnEnter();
  // Twenty steps of 0.1 s give the zone 2 s to take the rest, landing each step's goods before the
  // next.
  for (int i = 0; i < 20; ++i) {
    w.runtime.Advance(0.1);
    FlightOf(*zone).LandAll();
  }
  EXPECT_EQ(completions.flags, (std::vector<bool>{false}));
  // Only the remainder is taken: 10 - (5 - 3) = 8 wood, and 10 - 2 = 8 stone.
  EXPECT_EQ(w.wood->Value(), 8);
  EXPECT_EQ(w.stone->Value(), 8);
  EXPECT_FALSE(zone->IsActive());
  EXPECT_EQ(w.GoalEvents(), 1);

  // Delivered: at the next load the zone completes at once, restoring.
  w.gameDataManager->Save();
  // Rebuild() and Load() are called apart, not through Restart(), so that the listener is in place
  // before the zone completes during the load.
  w.Rebuild();
  std::vector<bool> restored;
  auto token = pellora::Goal::OnAnyGoalComplete.Add([&](pellora::Goal&, bool init) { restored.push_back(init); });
  w.Load();
  // The event is static and outlives this test, while the listener refers to a local vector; it
  // has to be taken off before that vector goes.
  pellora::Goal::OnAnyGoalComplete.Remove(token);
  EXPECT_EQ(restored, (std::vector<bool>{true}));
  EXPECT_FALSE(w.Find<pellora::ResourceGoalZone>("Delivery")->IsActive());
  EXPECT_EQ(w.GoalEvents(), 0);
}

TEST(ResourceGoalZone, OnAClosedTileWaitsForItAndWithoutObjectivesCompletesAtOnce) {
  GoalsFixture w(Object("Empty", "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}, "
                                 "{\"type\": \"ResourceGoalZone\", \"currencyObjectives_\": []}"),
                 DeliveryZone("Forest/East", 5, 0));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  // With an empty list nothing is owed, so the zone is unlocked by the load itself.
  EXPECT_TRUE(w.Find<pellora::ResourceGoalZone>("Empty")->IsUnlocked());
  auto* zone = w.Find<pellora::ResourceGoalZone>("Delivery");
  EXPECT_FALSE(zone->IsActive());
  // The zone was inactive while its tile was closed; opening the tile is enough to make it ask.
  w.Tile(2)->Activate(false);
  EXPECT_TRUE(zone->IsActive());
  // There is one key per listed objective, even for Stone with an amount of 0.
  EXPECT_EQ(zone->DataManagerKeys(), (std::vector<std::string>{"TILE_2_0_0_ResourceGoalZone_PendingAmount_Wood",
                                                               "TILE_2_0_0_ResourceGoalZone_PendingAmount_Stone"}));
}

TEST(PickableObjectGoal, CompletesOnTheDropAndIsRestoredWithoutAReport) {
  // Both slots name the same crate, which starts out as a child of Origin; `flags` decides what
  // each slot lets the player do with it.
  auto slot = [](const std::string& name, const std::string& flags, const std::string& children) {
    const std::string self = Link("Forest/Start/" + name, "InteractableArea");
    return Object(name,
                  "{\"type\": \"PickableObjectSlot\", \"interactableArea\": " + self +
                      ", \"pickableObject\": " + Link("Forest/Start/Origin/Crate", "PickableObject") + ", " + flags +
                      "}, {\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}, "
                      "{\"type\": \"ActivateInteractableAreaOnTile\", \"interactableArea\": " + self + "}",
                  children, "[3, 0, 0]");
  };
  // Origin refuses drops and Plinth refuses picks, so the crate can go only one way. Only Plinth
  // asks for saving.
  GoalsFixture w(slot("Origin", "\"enableDrop\": false", Object("Crate", "{\"type\": \"PickableObject\"}")) + "," +
                 slot("Plinth", "\"enablePick\": false, \"enableSave\": true", "") + "," +
                 Object("Delivered", "{\"type\": \"PickableObjectGoal\", \"slot\": " +
                                         Link("Forest/Start/Plinth", "PickableObjectSlot") + "}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  Completions completions;
  completions.Watch(*w.Find<pellora::PickableObjectGoal>("Delivered"));
  // Entering Origin picks the crate up; entering Plinth puts it down, which completes the goal.
  w.Find<pellora::PickableObjectSlot>("Origin")->Area()->OnEnter();
  w.Find<pellora::PickableObjectSlot>("Plinth")->Area()->OnEnter();
  EXPECT_EQ(completions.flags, (std::vector<bool>{false}));

  w.Rebuild();
  std::vector<bool> restored;
  auto token = pellora::Goal::OnAnyGoalComplete.Add([&](pellora::Goal&, bool init) { restored.push_back(init); });
  w.Load();
  pellora::Goal::OnAnyGoalComplete.Remove(token);
  EXPECT_EQ(restored, (std::vector<bool>{true}));
  // The crate is back on the plinth, so the slot itself is restored along with the goal.
  EXPECT_FALSE(w.Find<pellora::PickableObjectSlot>("Plinth")->IsEmpty());
  EXPECT_EQ(w.GoalEvents(), 0);
}

TEST(Goal, ReportsItsTileOrItsCellAsThePositionTag) {
  GoalsFixture w(Object("OnTile", "{\"type\": \"TileUnlockedGoal\"}"), Object("East", "{\"type\": \"TileUnlockedGoal\"}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  EXPECT_EQ(w.Find<pellora::TileUnlockedGoal>("OnTile")->GetPositionTag(), "0_0");
  w.Tile(2)->Activate(false);
  // Both tiles carry a goal, yet there is one event: the tile open from the start reports nothing
  // at load.
  ASSERT_EQ(w.GoalEvents(), 1);
  // The first property of the last event is the position tag, here the cell of "East" and not its
  // position of 10.
  EXPECT_EQ(std::get<std::string>(w.events.events.back().second[0].second), "2_0");
}

TEST(SavedGoalFlags, NamesAFlagThatNoGoalReadsAndKeepsIt) {
  // Great has no goal watching it, so a hit flag on the open tile has no reader, whereas Far has
  // its goal on the closed tile.
  GoalsFixture w(Tree("Great", 1), Tree("Far", 1) + "," +
                                       Object("Felled", "{\"type\": \"ResourceDestroyedGoal\", \"resource\": " +
                                                            Link("Forest/East/Far", "Resource") + "}"));
  ASSERT_EQ(w.loadError, "");
  w.Load();
  // A hit remembered on the open tile, whose goal has since been taken out of the world, and a felling
  // that the goal of the closed tile still reads.
  w.Store().SetBool("TILE_0_0_0_ResourceHit", true);
  w.Store().SetBool("TILE_2_0_0_ResourceDestroyed", true);
  // Puts the two flags into the data folder before Rebuild() sets up services that read from it
  // again.
  w.Store().Flush();
  w.Rebuild();
  // Built between Rebuild() and Load(): it needs the new managers, and it has to exist before the
  // map loads to check that load.
  pellora::SavedGoalFlags check(*w.mapManager, *w.gameDataManager);
  LogRecorder log;
  w.Load();
  EXPECT_TRUE(log.Contains("[SavedGoalFlags] The saved goal state TILE_0_0_0_ResourceHit of World_0 belongs to no "
                           "goal of this world; it is ignored"));
  // A goal on a tile that is still closed counts as a reader of its flag.
  EXPECT_FALSE(log.Contains("TILE_2_0_0_ResourceDestroyed"));
  // Asked directly, the check returns the same single key that it logged.
  EXPECT_EQ(pellora::SavedGoalFlags::ReportUnread(w.Map(), w.Store()), (std::vector<std::string>{"TILE_0_0_0_ResourceHit"}));
  EXPECT_TRUE(w.Store().GetBool("TILE_0_0_0_ResourceHit")) << "kept";
  // Far was never hit; its goal is done because opening the tile lets it read the flag set above.
  w.Tile(2)->Activate(false);
  EXPECT_TRUE(w.Find<pellora::ResourceDestroyedGoal>("Felled")->HasResourceBeenDestroyed());
}
