#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldGen.h"

namespace {

using Json = nlohmann::ordered_json;

// Spawn (0, 0) with (-2, 0) open; (2, 0) east of the spawn carries a platform 4 high; (-1, 1) and (1, 1)
// above. A slingshot throws from the spawn onto the platform, a zipline joins the platform and (-2, 0),
// and a path without a walker of its own runs from the platform to (1, 1). Lines 1 to 18 are the world.
std::string Small(const std::string& travellers) {
  return "world 5\ndistances 10 10\ntile-radius 6\nbiome F Forest\nbiome S Sand\nmap x0=4\n 1 |   F S\n 0 |  "
         "F F S\n"
         "spawn 0 0\nopen -2 0\nstack 2 0 4\nresource F ResourceTree 6\nzones TileUnlockZoneGroup\n"
         "price F 1 Wood:5\nprice S 1 Stone:3\n"
         "slingshot 0 0 2 0 height=5\nzipline 2 0 -2 0 sag=0.4\ntrack Home path Normal - 2,0 1,1\n" +
         travellers;
}

const Json* Child(const Json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (const Json& child : object["children"]) {
    if (child["name"] == name) return &child;
  }
  return nullptr;
}

const Json* TileNamed(const Json& content, const std::string& name) {
  for (const Json& biome : content["templates"][0]["children"]) {
    if (const Json* tile = Child(biome, name)) return tile;
  }
  return nullptr;
}

const Json* ComponentOf(const Json& object, const std::string& type) {
  for (const Json& component : object["components"]) {
    if (component["type"] == type) return &component;
  }
  return nullptr;
}

}  // namespace

// The traveller stands on its cell with every carrier; its legs name the world's rides and path, a walk
// to the slingshot comes before its throw and a walk to the path's start before the path; its waypoints
// stand on their tiles turned the way the walk goes; the opening of its start tile is a goal whose reaction
// sets it going, and the journey's end a goal of its own.
TEST(WorldGenTravellers, PlacesTheTravellerItsWaypointsAndWhatStartsIt) {
  std::string error;
  auto world = worldgen::Parse(Small("traveller Hiker -2 0 start=1,1 at=1,2\nleg Hiker wait 1.5\n"
                                     "leg Hiker walk -2,0 0,0\nleg Hiker slingshot 0 0\n"
                                     "leg Hiker zipline -2 0 2 0\nleg Hiker path Home\n"),
                               error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;

  const Json* home = TileNamed(*content, "Tile_-2_0");
  ASSERT_NE(home, nullptr);
  const Json* hiker = Child(*home, "Traveller_Hiker");
  ASSERT_NE(hiker, nullptr);
  EXPECT_EQ((*hiker)["position"], Json::array({1.0, 0.0, 2.0}));
  for (const char* carrier : {"TrackFollowerPath", "WaypointsFollower", "ZiplineUser", "SlingshotUser"})
    EXPECT_NE(ComponentOf(*hiker, carrier), nullptr) << carrier;
  const Json* traveller = ComponentOf(*hiker, "Traveller");
  ASSERT_NE(traveller, nullptr);
  std::vector<std::string> kinds;
  for (const Json& leg : (*traveller)["travelParts"]) kinds.push_back(leg["type"]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"Wait", "Waypoints", "Waypoints", "Slingshot", "Zipline", "Waypoints", "Track"}));
  const Json& legs = (*traveller)["travelParts"];
  EXPECT_EQ(legs[0]["wait"]["duration"], 1.5);
  EXPECT_EQ(legs[1]["waypoints"][1]["object"], "Biome_F_Forest/Tile_0_0/Waypoint_Hiker_1_1");
  EXPECT_EQ(legs[2]["waypoints"][0]["object"], "Biome_S_Sand/Tile_2_0_1/Slingshot_0");
  EXPECT_EQ(legs[3]["slingshot"]["component"], "Biome_S_Sand/Tile_2_0_1/Slingshot_0");
  EXPECT_EQ(legs[4]["zipline"]["component"], "Biome_S_Sand/Tile_2_0_1/Zipline_0");
  EXPECT_EQ(legs[5]["waypoints"][0]["object"], "Biome_S_Sand/Tile_2_0_1/Waypoint_Hiker_4_start");
  EXPECT_EQ(legs[6]["track"]["component"], "Biome_S_Sand/Tile_2_0_1/Track_Home");

  // The walk's last waypoint faces on from (-2, 0) to (0, 0): east.
  const Json* last = Child(*TileNamed(*content, "Tile_0_0"), "Waypoint_Hiker_1_1");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ((*last)["rotation"], Json::array({0.0, 90.0, 0.0}));
  // The path starts half-way to the side opposite its way on to (1, 1), and carries no walker of its own.
  const Json* platform = TileNamed(*content, "Tile_2_0_1");
  const Json* start = Child(*platform, "Waypoint_Hiker_4_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["position"], Json::array({2.5, 0.0, -5.0}));
  const Json* piece = Child(*platform, "Track_Home");
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE((*ComponentOf(*piece, "Track"))["m_TrackData"].contains("m_ObjectFollower"));

  const Json* trigger = Child(*TileNamed(*content, "Tile_1_1"), "TravelStart_Hiker");
  ASSERT_NE(trigger, nullptr);
  ASSERT_NE(ComponentOf(*trigger, "TileUnlockedGoal"), nullptr);
  const Json& reaction = *ComponentOf(*trigger, "CallbackGoalReaction");
  EXPECT_EQ(reaction["goal"]["component"], "Biome_S_Sand/Tile_1_1/TravelStart_Hiker");
  EXPECT_EQ(reaction["action"][0]["object"], "Biome_F_Forest/Tile_-2_0/Traveller_Hiker");
  EXPECT_EQ(reaction["action"][0]["operation"], "StartTravel");
  // The journey's end is a goal of its own.
  const Json* goal = Child(*hiker, "Home");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ((*ComponentOf(*goal, "TravelEndGoal"))["traveller"]["component"], "Biome_F_Forest/Tile_-2_0/Traveller_Hiker");
}

TEST(WorldGenTravellers, ReportsFaultyJourneysWithTheirLine) {
  struct Case {
    const char* statements;
    const char* fault;
  };
  const Case cases[] = {
      {"traveller Hiker -2 0\n", "line 19: traveller Hiker has no legs (leg Hiker ...)"},
      {"traveller Hiker -2 0\nleg Hiker zipline 0 0 -2 0\n", "line 20: no zipline joins 0 0 and -2 0"},
      {"traveller Hiker -2 0\nleg Hiker wait 1\nleg Hiker slingshot -2 0\n", "line 21: no slingshot launches from -2 0"},
      {"traveller Hiker -2 0\nleg Hiker path Nowhere\n", "line 20: no path circuit is named Nowhere"},
      {"traveller Hiker -2 0\nleg Hiker walk -2,0 2,0\n", "line 20: the walk's cell 2,0 does not border the one before it"},
      {"leg Hiker wait 1\n", "line 19: leg names no traveller declared before it: Hiker"},
      {"traveller Hiker -2 0 start=9,9\nleg Hiker wait 1\n", "line 19: traveller Hiker starts when 9,9 opens, which is no tile"},
      {"traveller Hiker -2 0\nleg Hiker fly 1\n",
       "line 20: leg NAME wait SECONDS | walk X,Y ... | slingshot X Y | zipline X1 Y1 X2 Y2 | path CIRCUIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    std::string error;
    auto world = worldgen::Parse(Small(c.statements), error);
    EXPECT_FALSE(world.has_value());
    EXPECT_EQ(error, c.fault);
  }
}
