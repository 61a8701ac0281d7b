#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RidesFixture.h"
#include "engine/core/BoundCallbacks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/transport/Circuit.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Traveller.h"
#include "game/transport/WaypointsFollower.h"

using namespace rides_test;

namespace {

// The rides' world with a walker on the Start tile at (0, 0, -8) carrying every leg's component, two
// waypoints beside it, and a path circuit along z = 0 from the Start tile (x -5 to 5) into East (5 to
// 15, locked at start, so the path is complete only once East opens).
const char* kWalkerAt = "[0, 0, -8]";

std::string Link(const std::string& path, const std::string& type = "") {
  if (type.empty()) return "{\"object\": \"Forest/" + path + "\"}";
  return "{\"component\": \"Forest/" + path + "\", \"type\": \"" + type + "\"}";
}

std::string PathPiece(const std::string& step) {
  return "{\"name\": \"Path\", \"components\": [{\"type\": \"SplineComputer\", \"space\": \"Local\", "
         "\"points\": "
         "[[-5, 0, 0], [0, 0, 0], [5, 0, 0]]}, {\"type\": \"Track\", \"m_TrackData\": {\"m_TrackStep\": \"" +
         step + "\", \"m_TrackType\": \"PATH\", \"m_FollowType\": \"Normal\"}}]}";
}

// `legs` is the JSON array of the traveller's legs; `carriers` false leaves the zipline user out.
RidesWorld TravellerWorld(const std::string& legs, bool withZiplineUser = true,
                          const std::string& group = "") {
  RidesWorld world;
  world.ziplineGroup = group;
  const std::string me = "Start/Walker";
  std::string components =
      "{\"type\": \"TrackFollower\", \"m_Speed\": 5}, {\"type\": \"WaypointsFollower\", \"speed\": 4}, ";
  if (withZiplineUser) {
    components +=
        "{\"type\": \"ZiplineUser\", \"walkingSpeed\": 4, \"speedOnZipline\": 10, \"pivot\": " + Link(me) +
        ", \"handlebar\": " + Link(me + "/Handlebar") + "}, ";
  }
  components += "{\"type\": \"SlingshotUser\", \"pivot\": " + Link(me) + "}, ";
  components += "{\"type\": \"Traveller\", \"trackFollower\": " + Link(me, "TrackFollower") +
                ", \"waypointsFollower\": " + Link(me, "WaypointsFollower") +
                (withZiplineUser ? ", \"ziplineUser\": " + Link(me, "ZiplineUser") : std::string()) +
                ", \"slingshotUser\": " + Link(me, "SlingshotUser") + ", \"travelParts\": " + legs + "}";
  world.startChildren =
      "{\"name\": \"Walker\", \"position\": " + std::string(kWalkerAt) + ", \"components\": [" + components +
      "], \"children\": [{\"name\": \"Handlebar\"}]}, " +
      "{\"name\": \"W1\", \"position\": [2, 0, -4], \"rotation\": [0, 90, 0]}, " +
      "{\"name\": \"W2\", \"position\": [2, 0, 1], \"rotation\": [0, 0, 0]}, " + PathPiece("START");
  world.eastChildren = PathPiece("END");
  return world;
}

const std::string kWalk =
    "{\"type\": \"Waypoints\", \"waypoints\": [" + Link("Start/W1") + ", " + Link("Start/W2") + "]}";
const std::string kZip = "{\"type\": \"Zipline\", \"zipline\": " + Link("Start/Zipline", "Zipline") + "}";
const std::string kSling =
    "{\"type\": \"Slingshot\", \"slingshot\": " + Link("Start/Slingshot", "Slingshot") + "}";
const std::string kTrack = "{\"type\": \"Track\", \"track\": " + Link("Start/Path", "Track") + "}";
std::string WaitLeg(float seconds) {
  return "{\"type\": \"Wait\", \"wait\": {\"duration\": " + std::to_string(seconds) + "}}";
}

struct Journey {
  explicit Journey(RidesFixture& fixture) : f(fixture) {
    traveller = f.On<pellora::Traveller>(0);
    if (traveller == nullptr) return;
    traveller->OnTravelComplete.Add([this](bool init) {
      completions.push_back({engine::Time::TimeSinceStart(), init});
    });
  }
  glm::vec3 Position() const { return traveller->transform().position(); }
  // Runs until the journey completes or `limit` seconds have passed.
  void RunToEnd(double limit) {
    const double until = engine::Time::TimeSinceStart() + limit;
    while (completions.empty() && engine::Time::TimeSinceStart() < until) f.Run(0.05);
  }
  RidesFixture& f;
  pellora::Traveller* traveller = nullptr;
  std::vector<std::pair<double, bool>> completions;
};

bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  return glm::distance(a, b) < tolerance;
}
// The player stands on the ground once it has landed: only where it landed counts.
bool NearOnGround(glm::vec3 a, glm::vec3 b) {
  return Near({a.x, 0, a.z}, {b.x, 0, b.z});
}

std::string Str(glm::vec3 v) {
  return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

}  // namespace

// Each kind of leg on its own: where the walker ends and about how long the leg takes in play.
TEST(Traveller, EachLegKindRunsAndEndsWhereItShould) {
  struct Case {
    const char* name;
    std::string leg;
    glm::vec3 end;
    double minSeconds;
    double maxSeconds;
  };
  // The walk: 4.47 then 5 units at 4 a second. The zipline: the walk to the cable and the 10-unit ride at
  // 10 a second, landing 0.25 past B and 0.3 up. The slingshot: at least 0.75 s of arming, then the flight.
  const Case cases[] = {
      {"wait", WaitLeg(2), {0, 0, -8}, 1.95, 2.1},
      {"waypoints", kWalk, {2, 0, 1}, 2.3, 2.6},
      {"zipline", kZip, {12.25f, 0.3f, 3}, 3.0, 6.0},
      {"slingshot", kSling, {-3, 4, 12}, 0.75, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RidesFixture f(TravellerWorld("[" + c.leg + "]"));
    ASSERT_EQ(f.loadError, "");
    f.BuildPlayer();
    f.mapManager->LoadCurrentWorld();
    f.Run(0.1);
    Journey journey(f);
    ASSERT_NE(journey.traveller, nullptr);
    ASSERT_TRUE(journey.traveller->IsValid());
    const double start = engine::Time::TimeSinceStart();
    journey.traveller->StartTravel(false);
    EXPECT_TRUE(journey.traveller->IsTravelling());
    journey.RunToEnd(10);
    ASSERT_EQ(journey.completions.size(), 1u);
    EXPECT_FALSE(journey.completions[0].second);
    const double took = journey.completions[0].first - start;
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);
    EXPECT_TRUE(Near(journey.Position(), c.end, 0.01f)) << Str(journey.Position());
    EXPECT_TRUE(journey.traveller->IsComplete());
    EXPECT_FALSE(f.player->ControlLocked()) << "a traveller's ride never takes the player's control";
  }
}

// The walk ends turned as its last waypoint; the wait's callbacks run when it begins.
TEST(Traveller, WaitRunsItsActionAndTheWalkEndsFacingTheLastWaypoint) {
  RidesFixture f(TravellerWorld("[" + WaitLeg(1) + ", " + kWalk + "]"));
  ASSERT_EQ(f.loadError, "");
  f.mapManager->LoadCurrentWorld();
  Journey journey(f);
  int actions = 0;
  journey.traveller->travelParts[0].wait.action.Add([&actions] { ++actions; });
  journey.traveller->StartTravel(false);
  EXPECT_EQ(actions, 1);
  journey.RunToEnd(10);
  ASSERT_EQ(journey.completions.size(), 1u);
  const glm::vec3 forward = journey.traveller->transform().forward();
  EXPECT_TRUE(Near(forward, {0, 0, 1}, 1e-3f)) << Str(forward);
}

// A path circuit whose last piece waits behind a locked tile: the walker stops short, and the leg ends
// only when the path is complete and the walker has reached its real end.
TEST(Traveller, TrackLegWaitsForThePathToCompleteAndItsRealEnd) {
  RidesFixture f(TravellerWorld("[" + kTrack + "]"));
  ASSERT_EQ(f.loadError, "");
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  Journey journey(f);
  journey.traveller->StartTravel(false);
  f.Run(5);
  EXPECT_TRUE(journey.completions.empty()) << "the path is not complete";
  EXPECT_TRUE(journey.traveller->IsTravelling());
  EXPECT_LT(journey.Position().x, 5.0f);
  EXPECT_GT(journey.Position().x, 0.0f);
  f.Tile(2)->Activate(false);
  journey.RunToEnd(10);
  ASSERT_EQ(journey.completions.size(), 1u);
  EXPECT_TRUE(Near(journey.Position(), {15, 0, 0}, 0.05f)) << Str(journey.Position());
  EXPECT_EQ(f.On<pellora::TrackFollower>(0)->GetCircuit(), nullptr) << "the follower lets go of the path";
}

// Wait, walk, then a zipline whose group is still closed: the journey stops after the walk and goes on
// when the zipline opens.
TEST(Traveller, ZiplineLegWaitsForItsZiplineToOpen) {
  RidesFixture f(TravellerWorld("[" + WaitLeg(2) + ", " + kWalk + ", " + kZip + "]", true,
                                R"({"type": "ZiplineGroup", "ziplinesActivated": false})"));
  ASSERT_EQ(f.loadError, "");
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  Journey journey(f);
  journey.traveller->StartTravel(false);
  f.Run(8);
  EXPECT_TRUE(journey.completions.empty());
  EXPECT_EQ(journey.traveller->PendingZipline(), f.Zipline());
  EXPECT_TRUE(Near(journey.Position(), {2, 0, 1})) << "it waits where the walk ended";
  f.On<pellora::ZiplineGroup>(0)->Activate(false);
  EXPECT_EQ(journey.traveller->PendingZipline(), nullptr);
  journey.RunToEnd(10);
  ASSERT_EQ(journey.completions.size(), 1u);
  EXPECT_FALSE(journey.completions[0].second);
  EXPECT_TRUE(Near(journey.Position(), {12.25f, 0.3f, 3}, 0.01f)) << Str(journey.Position());
}

// Restoring: the whole journey, started through bound callbacks with the flag, ends in the same call:
// no wait callback, no walk, no ride running, the walker where its journey ends.
TEST(Traveller, RestoredJourneyEndsAtOnceWithNoRideRunning) {
  RidesFixture f(
      TravellerWorld("[" + WaitLeg(2) + ", " + kWalk + ", " + kTrack + ", " + kZip + ", " + kSling + "]"));
  ASSERT_EQ(f.loadError, "");
  f.mapManager->LoadCurrentWorld();
  f.Tile(2)->Activate(true);
  Journey journey(f);
  int actions = 0;
  journey.traveller->travelParts[0].wait.action.Add([&actions] { ++actions; });
  engine::BoundCallbacks start;
  start.Add(&journey.traveller->gameObject(), "StartTravel");
  start.Invoke(true);
  ASSERT_EQ(journey.completions.size(), 1u) << "completed in the same call";
  EXPECT_TRUE(journey.completions[0].second);
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(Near(journey.Position(), {-3, 4, 12})) << Str(journey.Position());
  EXPECT_FALSE(f.On<pellora::ZiplineUser>(0)->IsMoving());
  EXPECT_FALSE(f.On<pellora::SlingshotUser>(0)->IsLaunching());
  EXPECT_FALSE(f.On<pellora::WaypointsFollower>(0)->IsWalking());
  EXPECT_FALSE(f.Zipline()->PointA() == nullptr);
  f.Run(3);
  EXPECT_TRUE(Near(journey.Position(), {-3, 4, 12}))
      << "nothing moves it afterwards: " << Str(journey.Position());
  EXPECT_EQ(journey.completions.size(), 1u);
}

// Asked again once finished, the traveller raises its completion again at once with the new flag; asked
// while a leg runs, nothing changes.
TEST(Traveller, FinishedTravellerRaisesCompletionAgainAndARunningOneIgnoresTheAsk) {
  RidesFixture f(TravellerWorld("[" + kWalk + "]"));
  ASSERT_EQ(f.loadError, "");
  f.mapManager->LoadCurrentWorld();
  Journey journey(f);
  journey.traveller->InvokeOperation("StartTravel");
  f.Run(1);
  journey.traveller->StartTravel(false);
  EXPECT_EQ(journey.traveller->TravelIndex(), 1) << "still on its first leg";
  journey.RunToEnd(5);
  ASSERT_EQ(journey.completions.size(), 1u);
  journey.traveller->StartTravel(true);
  ASSERT_EQ(journey.completions.size(), 2u);
  EXPECT_TRUE(journey.completions[1].second);
  EXPECT_TRUE(Near(journey.Position(), {2, 0, 1}));
}

// A walker destroyed mid-leg takes its handlers with it: the rides it used serve the player afterwards.
TEST(Traveller, DestroyedMidLegLeavesNoHandlerBehind) {
  struct Case {
    const char* name;
    std::string leg;
    double after;  // seconds into the leg when the walker goes
  };
  const Case cases[] = {{"slingshot arming", kSling, 0.3},
                        {"slingshot flight", kSling, 1.3},
                        {"zipline ride", kZip, 3.3},
                        {"walk", kWalk, 1},
                        {"path", kTrack, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RidesFixture f(TravellerWorld("[" + c.leg + "]"));
    ASSERT_EQ(f.loadError, "");
    f.BuildPlayer();
    f.mapManager->LoadCurrentWorld();
    f.Run(0.1);
    Journey journey(f);
    journey.traveller->StartTravel(false);
    f.Run(c.after);
    ASSERT_TRUE(journey.traveller->IsTravelling());
    f.runtime.DestroyImmediate(&journey.traveller->gameObject());
    f.Run(1);
    EXPECT_NEAR(f.Zipline()->ParabolaVisualPositions()[10].y, pellora::Zipline::HandlebarOffset, 1e-3f)
        << "the cable is back at rest";

    // The player rides the zipline and the slingshot as ever.
    bool landed = false;
    f.ziplineUser->OnUngrapple.Add([&landed] { landed = true; });
    f.Zipline()->interactableAreaA->OnEnter();
    f.Run(6);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(NearOnGround(f.PivotPosition(), {12.25f, 0.3f, 3})) << Str(f.PivotPosition());
    bool shot = false;
    f.slingshotUser->OnLanded.Add([&shot] { shot = true; });
    f.On<pellora::Slingshot>(0)->interactableArea->OnEnter();
    f.Run(4);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(NearOnGround(f.PivotPosition(), {-3, 4, 12})) << Str(f.PivotPosition());
  }
}

// A walker whose zipline leg waits for its zipline, destroyed before the zipline opens.
TEST(Traveller, DestroyedWhileWaitingForItsZiplineLeavesTheZiplineAlone) {
  RidesFixture f(
      TravellerWorld("[" + kZip + "]", true, R"({"type": "ZiplineGroup", "ziplinesActivated": false})"));
  ASSERT_EQ(f.loadError, "");
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  Journey journey(f);
  journey.traveller->StartTravel(false);
  ASSERT_NE(journey.traveller->PendingZipline(), nullptr);
  f.runtime.DestroyImmediate(&journey.traveller->gameObject());
  f.On<pellora::ZiplineGroup>(0)->Activate(false);
  f.Run(0.1);
  EXPECT_TRUE(f.Zipline()->IsActivated());
  f.Zipline()->interactableAreaA->OnEnter();
  EXPECT_TRUE(f.ziplineUser->IsMoving());
}

// Bad content: a traveller without legs, a leg naming a zipline that is not there, a leg whose carrier is
// missing. Each is reported naming the walker, that walker never travels, and the world around it works.
TEST(Traveller, BadJourneysAreReportedAndSkippedAndTheWorldLoads) {
  struct Case {
    const char* name;
    RidesWorld world;
    const char* message;
  };
  const std::string missingZipline =
      "[{\"type\": \"Zipline\", \"zipline\": " + Link("Start/NoSuchZipline", "Zipline") + "}]";
  const Case cases[] = {
      {"no legs", TravellerWorld("[]"), "[Traveller] 'Walker' has no legs"},
      {"missing zipline", TravellerWorld(missingZipline),
       "[Traveller] 'Walker' leg 0 (Zipline) names no zipline"},
      {"no zipline user", TravellerWorld("[" + kZip + "]", false),
       "[Traveller] 'Walker' leg 0 (Zipline) needs a zipline user"},
      {"unknown leg type", TravellerWorld("[{\"type\": 7}]"),
       "[Traveller] 'Walker' leg 0 (?) has the unknown leg type 7"},
      {"waypoint not there",
       TravellerWorld("[{\"type\": \"Waypoints\", \"waypoints\": [" + Link("Start/Nowhere") + "]}]"),
       "names a waypoint that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    RidesFixture f(c.world);
    ASSERT_EQ(f.loadError, "");
    f.BuildPlayer();
    f.mapManager->LoadCurrentWorld();
    f.Run(0.1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message)) << c.message;
    Journey journey(f);
    ASSERT_NE(journey.traveller, nullptr) << "the world loaded";
    EXPECT_FALSE(journey.traveller->IsValid());
    journey.traveller->StartTravel(false);
    f.Run(3);
    EXPECT_TRUE(journey.completions.empty());
    EXPECT_FALSE(journey.traveller->IsTravelling());
    EXPECT_TRUE(Near(journey.Position(), {0, 0, -8}));
    f.Zipline()->interactableAreaA->OnEnter();
    EXPECT_TRUE(f.ziplineUser->IsMoving()) << "the rest of the world works";
  }
}
