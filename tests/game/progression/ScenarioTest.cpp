/*
 * Checks that a scenario runs its steps in order, with their waits, when played live, and puts
 * their end states in place when restoring. The tests build a small world as JSON text, let the
 * fixture load it, start a scenario directly or through a tile or a paid zone, and read the
 * outcome from the step log, the tiles and the scene objects. The world must be loaded before a
 * path is looked up. Waits are measured by advancing the runtime and comparing engine times, with
 * a margin of a few frames because steps move on at frame boundaries.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProgressionFixture.h"
#include "engine/core/Log.h"
#include "game/progression/Scenario.h"
#include "game/progression/ScenarioWayPointsFollower.h"
#include "game/transport/Circuit.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/TileHexa.h"

using namespace progression_test;

namespace {

// The raw string ends with the label's opening quote, so Step("A") gives {"type": "RecordingStep",
// "label": "A"}. The label is not escaped and must hold no quotes or backslashes.
std::string Step(const std::string& label) {
  return R"({"type": "RecordingStep", "label": ")" + label + "\"}";
}

// An object with the given components (JSON texts, comma separated) and children.
std::string Object(const std::string& name, const std::string& components, const std::string& children = "") {
  // `components` and `children` are pasted in as they are, so the caller supplies the commas
  // between entries but no brackets. The children key is left out when there are none.
  std::string json = "{\"name\": \"" + name + "\", \"components\": [" + components + "]";
  if (!children.empty()) json += ", \"children\": [" + children + "]";
  return json + "}";
}

// West (-2,0), Start (0,0) open at start, East (2,0), Far (4,0); `startChildren` stand on Start.
std::string Row(const std::string& startChildren, const std::string& eastChildren = "",
                const std::string& startDatas = "") {
  // Start needs both flags: it is open from the first load and may also offer unlock zones to its
  // neighbours, whose prices come from `startDatas` when a test gives them.
  std::string startExtra = "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true";
  if (!startDatas.empty()) startExtra += ", \"m_UnlockDatas\": " + startDatas;
  // The group child comes first and the comma is added only when more children follow, as a
  // trailing comma would break the JSON.
  std::string start = unlock_test::GroupChild();
  if (!startChildren.empty()) start += "," + startChildren;
  std::string east = unlock_test::GroupChild();
  if (!eastChildren.empty()) east += "," + eastChildren;
  // Ten units of world position make two columns, so -10, 10 and 20 become tiles -2, 2 and 4.
  const std::string tiles =
      world_test::TileJson("West", -10, 0, 0, "\"m_CanUnlock\": true", unlock_test::GroupChild()) + "," +
      world_test::TileJson("Start", 0, 0, 0, startExtra, start) + "," +
      world_test::TileJson("East", 10, 0, 0, "\"m_CanUnlock\": true", east) + "," +
      world_test::TileJson("Far", 20, 0, 0);
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles));
}

// Keeps the order of the calls and any repeats, so comparing the result with a list checks order
// and count at once.
std::vector<std::string> Labels(const std::string& what) {
  std::vector<std::string> out;
  for (const StepCall& call : StepLog())
    if (call.what == what) out.push_back(call.label);
  return out;
}

// Returns the first match or null. The pointer leads into the log's vector, so it must be used
// before another step is recorded or the log is cleared.
const StepCall* Call(const std::string& label, const std::string& what) {
  for (const StepCall& call : StepLog())
    if (call.label == label && call.what == what) return &call;
  return nullptr;
}

// Listens to the static tile event for as long as it lives. The handler holds `this`, so the
// destructor has to take it off again, or a later activation would write into a dead log.
struct ActivationLog {
  struct Entry {
    std::string tile;
    bool isInitializing;
    double unscaledTime;
  };
  // Declared before `token`, so the list exists by the time the handler is added.
  std::vector<Entry> entries;
  engine::EventToken token;
  ActivationLog()
      : token(pellora::Tile::OnAnyTileActivated.Add([this](pellora::Tile& tile, bool init) {
          entries.push_back({tile.gameObject().name(), init, engine::Time::UnscaledTime()});
        })) {}
  ~ActivationLog() { pellora::Tile::OnAnyTileActivated.Remove(token); }
};

}  // namespace

// The same scenario is played twice, first live and then as a restore, which also shows that a
// finished play does not get in the way of the next.
TEST(Scenario, ADelayBPausesInPlayAndAppliesBothEndStatesInOneFrameWhenRestoring) {
  ProgressionFixture w(
      {Row(Object("Story", R"({"type": "Scenario"},)" + Step("A") +
                               R"(, {"type": "ScenarioDelay", "m_DelayInSeconds": 2},)" + Step("B")))});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* scenario = w.Get<pellora::Scenario>("Forest/Start/Story");
  ASSERT_NE(scenario, nullptr);
  // The delay counts as a step of its own beside the two recording ones, though it leaves no line
  // in the log.
  ASSERT_EQ(scenario->ScenarioEvents().size(), 3u);

  struct Case {
    bool isInitializing;
    const char* what;
  };
  for (const Case& c : {Case{false, "play"}, Case{true, "end"}}) {
    SCOPED_TRACE(c.what);
    // The first round leaves its "play" lines behind, and the restore round counts the whole log.
    StepLog().clear();
    const double start = engine::Time::TimeSinceStart();
    scenario->Play(c.isInitializing);
    if (c.isInitializing) {
      ASSERT_EQ(StepLog().size(), 2u) << "both end states at once, the delay skipped";
      // No frame is advanced between Play and these checks, so the end states must be set inside
      // the call itself.
      EXPECT_EQ(Labels("end"), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(StepLog()[0].frame, StepLog()[1].frame);
      continue;
    }
    ASSERT_EQ(Labels("play"), std::vector<std::string>{"A"}) << "A starts at once";
    // 1.9 s falls just short of the 2 s delay; the further 0.2 s makes 2.1 and passes it.
    w.runtime.Advance(1.9);
    EXPECT_EQ(Labels("play"), std::vector<std::string>{"A"});
    w.runtime.Advance(0.2);
    ASSERT_EQ(Labels("play"), (std::vector<std::string>{"A", "B"}));
    // B can start only on a frame, so it may come up to a frame late; the margin is one and a
    // half.
    EXPECT_NEAR(Call("B", "play")->time - start, 2.0, 1.5 * w.runtime.FrameDuration());
    EXPECT_TRUE(Labels("end").empty()) << "a live play never ends its steps";
  }
}

TEST(Scenario, StepsRunInHierarchyOrderAndAreCollectedAgainAtEveryPlay) {
  // The scenario's root is another object: its own steps and its children's, parents first, each
  // object's components in order; a hidden child's steps belong to it too.
  const std::string root = Object("Root", Step("root"),
                                  Object("C1", Step("c1"), Object("C1a", Step("c1a"))) + "," +
                                      R"({"name": "C2", "active": false, "components": [)" + Step("c2a") +
                                      "," + Step("c2b") + "]}");
  ProgressionFixture w(
      {Row(Object("Story", R"({"type": "Scenario", "m_ParentScenario": {"object": "Forest/Start/Root"}})") +
           "," + root)});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* scenario = w.Get<pellora::Scenario>("Forest/Start/Story");
  ASSERT_NE(scenario, nullptr);

  // None of these steps waits, so the five run within the call and no frame needs to pass.
  scenario->Play(false);
  EXPECT_EQ(Labels("play"), (std::vector<std::string>{"root", "c1", "c1a", "c2a", "c2b"}));

  // Added after the first play, so a list of steps kept from that play would miss it. It lands
  // between c1 and c1a because an object's own components come before those of its children.
  auto* late = w.Find("Forest/Start/Root/C1")->AddComponent<RecordingStep>();
  late->label = "late";
  StepLog().clear();
  scenario->Play(true);
  EXPECT_EQ(Labels("end"), (std::vector<std::string>{"root", "c1", "late", "c1a", "c2a", "c2b"}));
}

TEST(ScenarioUnlockTiles, OpensOneAfterAnotherOnRealTimeEvenWhenTheGameIsSlowedAndAllAtOnceWhenRestoring) {
  const std::string step =
      R"({"type": "ScenarioUnlockTiles", "m_DelayBetweenActivation": 0.1,
          "m_Tiles": [{"component": "Forest/West", "type": "TileHexa"}, {"component": "Forest/East", "type": "TileHexa"},
                      {"component": "Forest/Far", "type": "TileHexa"}]})";
  // Each round gets a new world, since tiles opened in the first would no longer be closed in the
  // second. The fixture's destructor also puts the time scale back in between.
  for (bool isInitializing : {false, true}) {
    SCOPED_TRACE(isInitializing ? "restoring" : "in play");
    ProgressionFixture w({Row(Object("Story", R"({"type": "Scenario"}, )" + step))});
    ASSERT_EQ(w.loadError, "");
    w.Load();
    auto* scenario = w.Get<pellora::Scenario>("Forest/Start/Story");
    ASSERT_NE(scenario, nullptr);

    // Created after Load, so the opening of Start during loading is not among the entries.
    ActivationLog log;
    // At a quarter of the speed, 0.1 s of game time lasts 0.4 s of real time. Openings timed by
    // the game clock would come at about 0, 0.4 and 0.8 s instead of 0, 0.1 and 0.2.
    engine::Time::SetTimeScale(0.25f);
    const double start = engine::Time::UnscaledTime();
    scenario->Play(isInitializing);
    w.runtime.Advance(0.5);
    ASSERT_EQ(log.entries.size(), 3u);
    const std::vector<std::string> names{log.entries[0].tile, log.entries[1].tile, log.entries[2].tile};
    EXPECT_EQ(names, (std::vector<std::string>{"West", "East", "Far"}));
    const double frame = w.runtime.FrameDuration();
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(log.entries[i].tile);
      EXPECT_EQ(log.entries[i].isInitializing, isInitializing);
      // In play the first tile opens at once and the others follow at 0.1 and 0.2 s. In a restore
      // no frame may pass, hence the margin of almost nothing below.
      const double expected = isInitializing ? 0.0 : 0.1 * static_cast<double>(i);
      EXPECT_NEAR(log.entries[i].unscaledTime - start, expected, isInitializing ? 1e-9 : 1.5 * frame);
    }
    // The three listed tiles give one event apiece; Start, opened while loading, must add none.
    EXPECT_EQ(w.Events("unlock_tile"), isInitializing ? 0 : 3) << "analytics only for an opening in play";
  }
}

namespace {

// A path circuit on Start walked by a "Walker" that waits at its start; a scenario walks it to WP1 and then
// to WP2, standing at the same spot (a leg of length 0) but facing the other way.
std::string WalkWorld() {
  // The spline runs from x -5 to 5 and m_StartTravel is false, so the walker stays put until the
  // scenario takes it over.
  const std::string piece =
      R"({"name": "Piece", "components": [{"type": "SplineComputer", "space": "Local", "points": [[-5, 0, 0], [0, 0, 0], [5, 0, 0]]},
          {"type": "Track", "m_TrackData": {"m_TrackStep": "START", "m_TrackType": "PATH", "m_FollowType": "Normal",
                                            "m_ObjectFollower": {"template": "Walker"}, "m_StartTravel": false}}]})";
  // Start stands at the origin, so the way points' local x of 15 is also their world x.
  const std::string story =
      R"({"name": "Story", "components": [{"type": "Scenario"},
          {"type": "ScenarioWayPointsFollower", "m_StartTrack": {"component": "Forest/Start/Piece", "type": "Track"},
           "m_WayPoints": [{"object": "Forest/Start/WP1"}, {"object": "Forest/Start/WP2"}]}]},
         {"name": "WP1", "position": [15, 0, 0]},
         {"name": "WP2", "position": [15, 0, 0], "rotation": [0, 180, 0]})";
  return Row(piece + "," + story);
}

}  // namespace

// Follows one step through its whole life: the walk, the pinning at the last way point, Stop, and
// End called directly.
TEST(ScenarioWayPointsFollower, WalksTenUnitsAtSpeedFiveInTwoSecondsThenAZeroLegInOneFrameAndStaysPinned) {
  ProgressionFixture w({WalkWorld()});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* step = w.Get<pellora::ScenarioWayPointsFollower>("Forest/Start/Story");
  auto* piece = w.Get<pellora::Track>("Forest/Start/Piece");
  ASSERT_TRUE(step != nullptr && piece != nullptr && piece->GetCircuit() != nullptr);
  engine::GameObject* walker = piece->GetCircuit()->FollowerObject();
  ASSERT_NE(walker, nullptr);
  auto* follower = walker->GetComponent<pellora::TrackFollower>();
  ASSERT_NE(follower, nullptr);

  struct Reached {
    std::size_t index;
    double time;
    std::int64_t frame;
  };
  // Collects index, time and frame of each arrival, so that the order and the one-frame gap can be
  // checked afterwards.
  std::vector<Reached> reached;
  step->OnWayPointReached.Add([&reached](std::size_t i) {
    reached.push_back({i, engine::Time::TimeSinceStart(), engine::Time::FrameCount()});
  });
  // Placed at x 5, the walker has 10 units to go to x 15, which takes 2 s at 5 units a second.
  walker->transform().SetPosition({5, 0, 0});
  const double start = engine::Time::TimeSinceStart();
  w.Get<pellora::Scenario>("Forest/Start/Story")->Play(false);
  // The follower must be off during the walk, or two components would set the same position.
  EXPECT_FALSE(follower->enabled()) << "its own spline movement stops";

  const double frame = w.runtime.FrameDuration();
  w.runtime.Advance(1.0);
  // The margin is the distance covered in one and a half frames at 5 units a second.
  EXPECT_NEAR(walker->transform().position().x, 10.0f, 5.0f * 1.5f * static_cast<float>(frame))
      << "halfway after 1 s";
  EXPECT_TRUE(reached.empty());
  // This makes 2.5 s in all, enough for the 2 s leg and the extra frame of the second one.
  w.runtime.Advance(1.5);
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_NEAR(reached[0].time - start, 2.0, 2.5 * frame);
  EXPECT_EQ(reached[1].frame, reached[0].frame + 1) << "the leg of length 0 takes one frame";
  EXPECT_NEAR(glm::length(walker->transform().position() - glm::vec3(15, 0, 0)), 0.0f, 1e-4f);
  // WP2 is turned 180 degrees about y, which makes forward point to -z. WP1 is not turned, so this
  // tells the two apart although they share a position.
  EXPECT_NEAR(walker->transform().forward().z, -1.0f, 1e-4f) << "pinned with the last waypoint's facing";

  // Pinned until stopped: pushed away it comes back the next frame; once stopped it stays where it is put.
  walker->transform().SetPosition({0, 0, 0});
  w.runtime.Advance(frame);
  EXPECT_NEAR(walker->transform().position().x, 15.0f, 1e-4f);
  step->Stop();
  walker->transform().SetPosition({0, 0, 0});
  w.runtime.Advance(0.5);
  EXPECT_NEAR(walker->transform().position().x, 0.0f, 1e-4f);

  // The end state puts it at the last waypoint at once, with no walk.
  step->End();
  w.runtime.Advance(frame);
  EXPECT_NEAR(walker->transform().position().x, 15.0f, 1e-4f);
  // Still the two arrivals of the walk: End moves the walker without reporting way points.
  EXPECT_EQ(reached.size(), 2u);
}

TEST(PlayScenarioOnTileActivation, PlaysLiveWhenTheTileOpensAndAsARestoreAfterARestart) {
  const std::string story = Object("Story", R"({"type": "Scenario"}, )" + Step("sign")) + "," +
                            Object("Trigger", R"({"type": "PlayScenarioOnTileActivation",
                                                  "tile": {"component": "Forest/East", "type": "TileHexa"},
                                                  "scenario": {"component": "Forest/Start/Story", "type": "Scenario"}})");
  ProgressionFixture w({Row(story)});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  EXPECT_TRUE(StepLog().empty()) << "the tile is still closed";
  w.Tile(2)->Activate(false);
  EXPECT_EQ(Labels("play"), std::vector<std::string>{"sign"});
  // The flush stores the opened tile in the data folder that the rebuilt services read; without it
  // the restart would not know of the opening.
  w.gameDataManager->GetWorldData()->Flush();

  // The log survives Rebuild, so the live "play" line has to go before the check that the restore
  // adds none.
  StepLog().clear();
  w.Rebuild();
  w.Load();
  EXPECT_TRUE(w.Tile(2)->IsUnlocked());
  EXPECT_TRUE(Labels("play").empty());
  EXPECT_EQ(Labels("end"), std::vector<std::string>{"sign"}) << "the restored tile shows the outcome";
}

TEST(UnlockData, PlaysItsScenariosBeforeOpeningTheNextTilesAndAgainAsARestore) {
  // RIGHT of Start is East at (2,0), and its price is 3 wood.
  const std::string data =
      R"([{"m_Direction": "RIGHT", "m_Scenarios": [{"component": "Forest/Start/Story", "type": "Scenario"}],
           "m_CurrencyObjectives": [{"currency": {"asset": "Wood"}, "amount": 3}]}])";
  ProgressionFixture w({Row(Object("Story", R"({"type": "Scenario"}, )" + Step("bridge")), "", data)});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  auto* zone = w.Tile(0)->gameObject().GetComponentInChildren<pellora::TileUnlockZoneHexa>(true);
  ASSERT_NE(zone, nullptr);
  // Starts as true so that the check below also fails when the step is never played.
  bool eastOpenWhenPlayed = true;
  auto* step = w.Get<RecordingStep>("Forest/Start/Story");
  ASSERT_NE(step, nullptr);
  // The event is static and the handler refers to locals, so it is removed below, before the
  // restart plays the step again and before the locals end.
  engine::EventToken token = pellora::ScenarioEvent::OnAnyStepPlayed.Add(
      [&](pellora::ScenarioEvent&, bool) { eastOpenWhenPlayed = w.Tile(2)->IsUnlocked(); });

  // Entering the zone starts the payment, half a second lets the flights set off, and landing them
  // by hand completes it. With 10 wood the price of 3 is covered.
  w.wood->SetCurrency(10);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  unlock_test::UnlockFixture::Flight(*zone).LandAll();
  pellora::ScenarioEvent::OnAnyStepPlayed.Remove(token);
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_EQ(Labels("play"), std::vector<std::string>{"bridge"});
  EXPECT_FALSE(eastOpenWhenPlayed) << "the scenario plays before the tiles open";
  EXPECT_TRUE(w.Tile(2)->IsUnlocked());
  w.gameDataManager->GetWorldData()->Flush();

  StepLog().clear();
  w.Rebuild();
  w.Load();
  EXPECT_EQ(Labels("end"), std::vector<std::string>{"bridge"});
  EXPECT_TRUE(Labels("play").empty());
}

TEST(Scenario, AStepNamingAMissingObjectIsLoggedAndSkippedAndTheRestPlays) {
  // A tile side without unlock data, an empty tile step, an object destroyed before the play and a walk
  // whose circuit has no follower: each is skipped, the steps after them still run.
  const std::string story = Object("Story", R"({"type": "Scenario"},
                  {"type": "ScenarioTriggerTileUnlock", "m_Tile": {"component": "Forest/East", "type": "TileHexa"}, "m_Direction": "LEFT"},
                  {"type": "ScenarioUnlockTile"},
                  {"type": "ScenarioActivation", "m_Objects": [{"object": "Forest/Start/Gone"}, {"object": "Forest/Start/Sign"}]},
                  {"type": "ScenarioWayPointsFollower", "m_StartTrack": {"component": "Forest/Start/Piece", "type": "Track"},
                   "m_WayPoints": [{"object": "Forest/Start/Sign"}]},)" +
                                                Step("after")) +
                            R"(, {"name": "Gone"}, {"name": "Sign", "active": false},
         {"name": "Piece", "components": [{"type": "SplineComputer", "space": "Local", "points": [[-5, 0, 0], [5, 0, 0]]},
          {"type": "Track", "m_TrackData": {"m_TrackStep": "START", "m_TrackType": "PATH"}}]})";
  ProgressionFixture w({Row(story)});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  // Destroyed after loading, so the reference was good when the world was read and leads nowhere
  // by the time of the play.
  w.runtime.DestroyImmediate(w.Find("Forest/Start/Gone"));
  // Capturing starts after Load, so the messages checked at the end come from the plays.
  engine::LogCapture log;
  for (bool isInitializing : {false, true}) {
    SCOPED_TRACE(isInitializing ? "restoring" : "in play");
    StepLog().clear();
    w.Get<pellora::Scenario>("Forest/Start/Story")->Play(isInitializing);
    w.runtime.Advance(0.2);
    // The size is checked rather than the kind, because the step logs "play" in one round and
    // "end" in the other.
    EXPECT_EQ(StepLog().size(), 1u) << "the last step still runs";
    EXPECT_TRUE(w.Find("Forest/Start/Sign")->activeSelf()) << "the object that exists is shown";
    EXPECT_FALSE(w.Tile(2)->IsUnlocked());
  }
  // The trigger step's LEFT shows up in the message as its number, 2.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "has no unlock data for direction 2"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no follower"));
}
