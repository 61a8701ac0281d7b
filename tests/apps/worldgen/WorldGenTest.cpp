/*
 * Checks worldgen end to end: a world description goes through Parse, in two tests is weighed by
 * CheckEarnings against a catalogue, and comes out of Build as JSON that the tests read back. Many
 * tests append statements to one small world, so its cells and tile names recur in the expected
 * values. Parse and Build both give no value on failure and leave the reason in the error string,
 * and the tests of bad input pin down which of the two refuses it. Children and components are
 * often read by index, so the order in which they are written is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "Earnings.h"
#include "WorldGen.h"
#include "support/TempDir.h"

namespace {

// Binary mode keeps line endings as they are on disk, which the exact comparison with generated
// text needs. A file that cannot be opened gives an empty string and no error, so a missing
// template shows up as a mismatch.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(testing_support::SourceDir() + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* kSmall = R"(world 5
distances 10 10
biome F Forest
biome S Sand
map x0=4
 1 |   F S
 0 |  F F S
spawn 0 0
open -2 0
stack 2 0 4
price F 1 Wood:5
price S 1 Stone:3
)";

}  // namespace

// What worldgen --check does, for every world description shipped: it reads, every price can be earned
// in its world, and the committed template is what it gives.
TEST(WorldGen, ShippedTemplatesAreWhatTheirDescriptionsGive) {
  std::string error;
  const auto catalog = worldgen::LoadCatalog(testing_support::SourceDir() + "/content", error);
  ASSERT_TRUE(catalog.has_value()) << error;
  std::vector<int> ids;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() + "/content/worlds")) {
    const std::string name = entry.path().filename().string();
    // Takes the descriptions only: the committed World_N.json files differ in their capital letter
    // and extension. std::stoi reads the digits after the prefix and stops at the dot, so
    // world3.txt gives 3; a name without digits there would throw.
    if (name.rfind("world", 0) == 0 && entry.path().extension() == ".txt") ids.push_back(std::stoi(name.substr(5)));
  }
  // A directory is listed in no particular order; sorting makes the worlds run, and fail, in the
  // same order everywhere.
  std::sort(ids.begin(), ids.end());
  // Without a least count, a wrong or empty directory would leave the loop below with nothing to
  // do and the test would pass.
  ASSERT_GE(ids.size(), 3u);
  for (int id : ids) {
    const std::string base = "content/worlds/";
    auto world = worldgen::Parse(ReadSource(base + "world" + std::to_string(id) + ".txt"), error);
    ASSERT_TRUE(world.has_value()) << "world" << id << ": " << error;
    // The id inside the description has to agree with the one in its file name, because the
    // template's file is looked up by the latter.
    EXPECT_EQ(world->id, id);
    EXPECT_TRUE(worldgen::CheckEarnings(*world, *catalog, error)) << "world" << id << ": " << error;
    auto content = worldgen::Build(*world, error);
    ASSERT_TRUE(content.has_value()) << "world" << id << ": " << error;
    // Any difference in the text fails, formatting and key order included, so a change to Build or
    // Dump calls for regenerating the committed templates with the command in the message.
    EXPECT_EQ(worldgen::Dump(*content), ReadSource(base + "World_" + std::to_string(id) + ".json"))
        << "run: worldgen content/worlds/world" << id << ".txt content/worlds/World_" << id << ".json";
  }
}

// A world earns what it grows, what its trains carry, and what its converters make of what it earns,
// each once its tile is open; a price in anything else, or asked before, names its line.
TEST(WorldGen, APriceInACurrencyTheWorldCannotEarnNamesItsLine) {
  worldgen::Catalog catalog;
  // The converters form a chain: Wood becomes Plank in Saw, Plank becomes Coins in Stall.
  // GoldStall stands outside it, as its Gold has no source. The train's Stone comes from the asset
  // named Line, which the track statement below names as its upgrades, just before its cells.
  worldgen::AddToCatalog(nlohmann::json::parse(R"({
    "templates": [
      {"name": "Tree", "components": [{"type": "Resource", "m_Currency": {"asset": "Wood"}}]},
      {"name": "Saw", "components": [{"type": "ResourceConverter",
        "conversion": {"input": {"currency": {"asset": "Wood"}}, "output": {"currency": {"asset": "Plank"}}}}]},
      {"name": "Stall", "components": [{"type": "ResourceConverter",
        "conversion": {"input": {"currency": {"asset": "Plank"}}, "output": {"currency": {"asset": "Coins"}}}}]},
      {"name": "GoldStall", "components": [{"type": "ResourceConverter",
        "conversion": {"input": {"currency": {"asset": "Gold"}}, "output": {"currency": {"asset": "Gems"}}}}]}
    ],
    "assets": [{"type": "StationUpgradesSO", "name": "Line", "m_TrackTrainReward": {"m_Currency": {"asset": "Stone"}}}]
  })"), catalog);
  const std::string head =
      "world 7\ndistances 10 10\nbiome F Forest\nmap x0=2\n 0 |  F F F F\nspawn 0 0\nresource F Tree 1\n"
      "converter 2 0 Saw\nconverter 4 0 Stall\nconverter 6 0 GoldStall\n"
      "track Line train PingPong Train Line 0,0 2,0\nhub Line reservoir 0,0\nhub Line station 2,0\n";
  struct Case {
    std::string prices;
    bool earned;
    std::string fragment;
  };
  // The first case can be paid ring by ring: Wood grows on the spawn tile and buys 2,0; that opens
  // Saw for Plank and completes the train's two tiles for Stone, which buy 4,0; there Stall makes
  // the Coins for 6,0. The other cases each break one link of this order.
  const std::vector<Case> cases = {
      {"price F 1 Wood:1\nprice F 2 Stone:2 Plank:3\nprice F 3 Coins:1\n", true, ""},
      // The sawmill stands on the very tile that asks for its planks; the train runs once both its tiles
      // are open.
      {"price F 1 Plank:1\n", false, "line 14: the price asks for Plank at tile 2 0 (ring 1), before anything"},
      {"price F 1 Stone:1\n", false, "line 14: the price asks for Stone at tile 2 0"},
      {"price F 1 Wood:1\nprice F 2 Gold:3\n", false, "line 15: the price asks for Gold"},
      // The gold stall's gems need gold, which nothing grows.
      {"price F 1 Gems:1\n", false, "line 14: the price asks for Gems"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto world = worldgen::Parse(head + c.prices, error);
    // The price rows are well formed even where they cannot be paid, so Parse has to accept them
    // all and leave the refusal to CheckEarnings.
    ASSERT_TRUE(world.has_value()) << error;
    EXPECT_EQ(worldgen::CheckEarnings(*world, catalog, error), c.earned) << c.prices;
    if (!c.earned) {
      EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
  }
}

TEST(WorldGen, BuildsTilesPricesAndStacksFromTheDrawing) {
  std::string error;
  auto world = worldgen::Parse(kSmall, error);
  ASSERT_TRUE(world.has_value()) << error;
  // Counts cells, not tiles: the stack on 2,0 adds a second tile to a cell that is already drawn.
  EXPECT_EQ(world->cells.size(), 5u);
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  const auto& map = (*content)["templates"][0];
  EXPECT_EQ(map["name"], "World_5");
  ASSERT_EQ(map["children"].size(), 2u);
  const auto& forest = map["children"][0];
  EXPECT_EQ(forest["components"][0]["BiomeType"], "Forest");
  // Reading order: (-1, 1), then (-2, 0), (0, 0).
  const auto& spawn = forest["children"][2];
  EXPECT_EQ(spawn["name"], "Tile_0_0");
  EXPECT_EQ(spawn["components"][0]["m_UnlockAtStart"], true);
  EXPECT_EQ(spawn["children"][1]["components"][0]["type"], "SpawnLocation");
  // The spawn reaches every other cell first, so it sells the ways TOP_LEFT, TOP_RIGHT and RIGHT into the
  // stacked sand cell; LEFT is open from the start and sold by no one.
  const auto& datas = spawn["components"][0]["m_UnlockDatas"];
  // The spawn has four neighbours here, and one of them is open from the start, which leaves three
  // ways to sell. The price follows the biome of the tile being bought, not of the seller: 5 Wood
  // into the forest cell, Stone into the sand ones.
  ASSERT_EQ(datas.size(), 3u);
  EXPECT_EQ(datas[0]["m_Direction"], "TOP_LEFT");
  EXPECT_EQ(datas[0]["m_CurrencyObjectives"][0]["amount"], 5);
  EXPECT_EQ(datas[1]["m_Direction"], "TOP_RIGHT");
  EXPECT_EQ(datas[2]["m_Direction"], "RIGHT");
  EXPECT_EQ(datas[2]["m_CurrencyObjectives"][0]["currency"]["asset"], "Stone");
  ASSERT_EQ(datas[2]["m_NextTiles"].size(), 2u) << "the stack's upper tile is named";
  // References are paths of object names below the map: the biome group from its letter and name,
  // then the tile from its x and y. The upper tile of a stack adds _1, so it never shares a name
  // with its ground tile.
  EXPECT_EQ(datas[2]["m_NextTiles"][1]["m_TileToUnlock"]["component"], "Biome_S_Sand/Tile_2_0_1");
  // No other tile sells a way into a cell the spawn sells: (-1, 1) borders (1, 1) and sells nothing.
  const auto& topLeft = forest["children"][0];
  EXPECT_EQ(topLeft["name"], "Tile_-1_1");
  EXPECT_TRUE(topLeft["components"][0]["m_UnlockDatas"].empty());
  const auto& sand = map["children"][1]["children"];
  ASSERT_EQ(sand.size(), 3u);
  // The sand tiles come as 1,1, then the ground tile of 2,0, then its platform, whose height is
  // the 4 of the stack statement.
  EXPECT_EQ(sand[2]["position"][1], 4.0);
  EXPECT_EQ((*content)["assets"][0]["map"]["template"], "World_5");
}

TEST(WorldGen, DressesEachTileInItsBiomesColourWithPropsOnTheTopTileOfACell) {
  std::string error;
  auto world = worldgen::Parse(std::string(kSmall) + "colour S FF8000\nprop S Rock 3 scale=2 tint=102030\n", error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  const auto& sand = content->at("templates")[0]["children"][1];
  int props = 0;
  for (const auto& tile : sand["children"]) {
    const std::string name = tile["name"];
    const auto& visual = tile["children"][1];
    ASSERT_EQ(visual["name"], "Visual") << name;
    EXPECT_EQ(visual["components"][0]["mesh"], "HexTile");
    // Each pair of hexadecimal digits is divided by 255 and rounded to four places, with an alpha
    // of 1 added: 80 is 128, and 128 / 255 gives 0.502. The tint below works alike, 10 being 16 /
    // 255 = 0.0627.
    EXPECT_EQ(visual["components"][0]["color"], nlohmann::json::parse("[1.0,0.502,0.0,1.0]")) << name;
    int onTile = 0;
    for (const auto& child : tile["children"]) {
      if (child["components"][0].value("mesh", "") != "Rock") continue;
      ++onTile;
      const double x = child["position"][0], z = child["position"][2];
      EXPECT_LT(std::hypot(x, z), 0.75 * world->tileRadius) << name;
      EXPECT_EQ(child["components"][0]["color"], nlohmann::json::parse("[0.0627,0.1255,0.1882,1.0]"));
    }
    // The ground tile of the stacked cell (2, 0) stands under its platform and carries none.
    EXPECT_EQ(onTile, name == "Tile_2_0" ? 0 : 3) << name;
    props += onTile;
  }
  // Three on the tile of 1,1 and three on the platform of 2,0. The total also catches sand tiles
  // missing from the template, which the loop would pass over in silence.
  EXPECT_EQ(props, 6);
}

TEST(WorldGen, PlacesResourcesOffThePathsAndAZoneGroupOnEveryTile) {
  std::string error;
  auto world = worldgen::Parse(std::string(kSmall) + "resource F ResourceTree 3\nresource F ResourceRock 1 scale=1.5\n"
                                                     "zones TileUnlockZoneGroup\nprop F Rock 2\n",
                               error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  const auto& forest = content->at("templates")[0]["children"][0];
  for (const auto& tile : forest["children"]) {
    const std::string name = tile["name"];
    int trees = 0, rocks = 0, groups = 0;
    std::vector<std::pair<double, double>> spots;
    for (const auto& child : tile["children"]) {
      const std::string prefab = child.value("prefab", "");
      // Counted before the filter below, which skips children that are neither resources nor rock
      // props. That filter asks for components before reading them, because indexing a constant
      // JSON object by an absent key is undefined.
      if (prefab == "TileUnlockZoneGroup") ++groups;
      if (prefab != "ResourceTree" && prefab != "ResourceRock" && !(child.contains("components") &&
                                                                    child["components"][0].value("mesh", "") == "Rock"))
        continue;
      const double x = child["position"][0], z = child["position"][2];
      // Each spot is measured against those already collected, so every pair on the tile is
      // compared once, props and resources mixed.
      for (const auto& [ox, oz] : spots) EXPECT_GT(std::hypot(x - ox, z - oz), 0.15 * world->tileRadius) << name;
      // Clear of the zone markings, 0.6 of the radius out on each side.
      for (int side = 0; side < 6; ++side) {
        const double a = side * 3.141592653589793 / 3.0;
        EXPECT_GT(std::hypot(x - std::cos(a) * 0.6 * world->tileRadius, z - std::sin(a) * 0.6 * world->tileRadius),
                  0.29 * world->tileRadius)
            << name;
      }
      spots.emplace_back(x, z);
      // Props carry a mesh and no prefab. They must keep clear of the zones and of other spots,
      // but the rules on angle and distance from the centre bind resources only.
      if (prefab.empty()) continue;
      (prefab == "ResourceTree" ? trees : rocks) += 1;
      // Towards a corner: at least 18 degrees away from each of the six paths to the middles of the sides.
      const double degrees = std::fmod(std::atan2(z, x) * 180.0 / 3.141592653589793 + 360.0, 60.0);
      // The remainder of 60 is the angle past the last side's path, and the smaller of it and its
      // complement is the distance to the nearest path. A spot at 90 degrees leaves 30, right at a
      // corner; one at -15 becomes 345, leaves 45 and fails with 15. The bound sits a little under
      // 18 to allow for rounding in the positions.
      EXPECT_GE(std::min(degrees, 60.0 - degrees), 17.9) << name << " " << x << " " << z;
      EXPECT_GT(std::hypot(x, z), 0.29 * world->tileRadius) << name;
      EXPECT_LT(std::hypot(x, z), 0.73 * world->tileRadius) << name;
    }
    EXPECT_EQ(trees, 3) << name;
    EXPECT_EQ(rocks, 1) << name;
    EXPECT_EQ(groups, 1) << name;
  }
}

TEST(WorldGen, ReportsFaultsWithTheirLine) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  const std::string head = "world 1\ndistances 10 10\nbiome F Forest\n";
  const Case cases[] = {
      {"distances 10 10\n", "needs 'world ID'"},
      {head + "map x0=2\n 0 | F\n", "between two cells"},
      {head + "map x0=2\n 0 |  X\n", "'X' is no declared biome letter"},
      {head + "map x0=2\n 0 |  F\nspawn 4 0\n", "line 6: spawn names no tile"},
      {head + "map x0=2\n 0 |  F\nprice F 0 Wood:5\n", "ring from 1"},
      {head + "map x0=2\n 0 |  F\nprice F 1 Wood\n", "Currency:amount"},
      {head + "colour blue\n", "cannot read 'colour blue'"},
      {head + "colour F 12345G\n", "six hexadecimal digits"},
      {head + "prop F Rock 0\n", "count from 1 to 50"},
      {head + "prop F Rock 2 size=3\n", "takes scale= and tint="},
      {head + "prop F Rock 2 scale=1,2\n", "one or three numbers"},
      {head + "resource F ResourceTree 0\n", "count from 1 to 12"},
      {head + "resource F ResourceTree 2 tint=FFFFFF\n", "takes scale=S"},
  };
  // Each of these faults shows in the statements themselves, so Parse must refuse them. Only a
  // fragment of the message is compared, which leaves its remaining wording free to change.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
  // Faults only the whole world shows.
  std::string error;
  // Parse accepts these worlds because each line is sound by itself. Prices missing for a ring and
  // tiles without a neighbour on the way to the spawn need rings worked out over the map, which
  // Build reports.
  auto unpriced = worldgen::Parse(head + "map x0=2\n 0 |  F F\nspawn 0 0\n", error);
  ASSERT_TRUE(unpriced.has_value()) << error;
  EXPECT_FALSE(worldgen::Build(*unpriced, error).has_value());
  EXPECT_NE(error.find("no price for biome F at ring 1"), std::string::npos) << error;
  auto island = worldgen::Parse(head + "map x0=2\n 0 |  F   F\nspawn 0 0\nprice F 1 Wood:1\n", error);
  ASSERT_TRUE(island.has_value()) << error;
  EXPECT_FALSE(worldgen::Build(*island, error).has_value());
  // The line that draws the tile.
  EXPECT_NE(error.find("line 5: tile 4 0 cannot be reached"), std::string::npos) << error;
  // A price row that no tile takes its price from: a ring beyond the map, or rings whose tiles are all
  // open at start, with the next row pricing the rest.
  const Case deadRows[] = {
      {head + "map x0=2\n 0 |  F F\nspawn 0 0\nprice F 1 Wood:1\nprice F 3 Wood:9\n",
       "line 8: the price of biome F from ring 3 is asked at no tile (the tiles of biome F that are bought reach ring 1)"},
      {head + "map x0=2\n 0 |  F F F\nspawn 0 0\nopen 2 0\nprice F 1 Wood:1\nprice F 2 Wood:2\n",
       "line 8: the price of biome F from ring 1 is asked at no tile (its rings' tiles are open at start"},
      {head + "biome S Sand\nmap x0=2\n 0 |  F S\nspawn 0 0\nopen 2 0\nprice S 1 Wood:1\n",
       "line 9: the price of biome S from ring 1 is asked at no tile (no tile of biome S is bought)"},
  };
  // A row holds from its ring up to the next row of the same biome. In the second case the row for
  // ring 1 covers only 2,0, which is open, while ring 2 has its own row; in the first, the map
  // ends at ring 1, before the row for ring 3 begins.
  for (const Case& c : deadRows) {
    auto world = worldgen::Parse(c.text, error);
    ASSERT_TRUE(world.has_value()) << error;
    EXPECT_FALSE(worldgen::Build(*world, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

namespace {
// The tile object of a cell (its top tile when stacked) in a built template.
const nlohmann::ordered_json* FindTile(const nlohmann::ordered_json& content, const std::string& name) {
  // Names are matched exactly, so the platform of a stacked cell has to be asked for with its _1
  // ending. The pointer leads into the content passed in and is good only while that lives
  // unchanged.
  for (const auto& group : content["templates"][0]["children"]) {
    for (const auto& tile : group["children"]) {
      if (tile["name"] == name) return &tile;
    }
  }
  return nullptr;
}
// Looks at direct children only and expects the object to have a children array; callers test the
// result for null before relying on it.
const nlohmann::ordered_json* FindChild(const nlohmann::ordered_json& object, const std::string& name) {
  for (const auto& child : object["children"]) {
    if (child["name"] == name) return &child;
  }
  return nullptr;
}
}  // namespace

TEST(WorldGen, LaysTrackPiecesSideToSideWithTheirHubsAndRails) {
  std::string error;
  auto world = worldgen::Parse(std::string(kSmall) +
                                   "track Line train PingPong Train Ups -2,0 0,0 2,0\nhub Line reservoir -2,0\n"
                                   "hub Line station 2,0\ntrack Walk path Normal Walker -1,1 0,0\n",
                               error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;

  const auto* start = FindTile(*content, "Tile_-2_0");
  ASSERT_NE(start, nullptr);
  const auto* piece = FindChild(*start, "Track_Line");
  ASSERT_NE(piece, nullptr);
  const auto& components = (*piece)["components"];
  ASSERT_EQ(components.size(), 3u);  // its spline, the piece, and the rails the start piece draws
  EXPECT_EQ(components[0]["type"], "SplineComputer");
  // From the middle of the far side (left) through the centre to the middle of the side towards 0,0.
  EXPECT_EQ(components[0]["points"][0]["position"], nlohmann::ordered_json::parse("[-5.0, 0.0, 0.0]"));
  // Cells lie 10 apart, so the middle of a side is 5 from the centre. As the first piece of its
  // circuit this one has no cell before it, so it enters from the side opposite its exit.
  EXPECT_EQ(components[0]["points"][1]["position"], nlohmann::ordered_json::parse("[5.0, 0.0, 0.0]"));
  EXPECT_EQ(components[1]["m_TrackData"]["m_TrackStep"], "START");
  EXPECT_EQ(components[1]["m_TrackData"]["m_FollowType"], "PingPong");
  EXPECT_EQ(components[1]["m_TrackHubTrainData"]["m_SpecialHubType"], "RESERVOIR");
  EXPECT_EQ(components[1]["m_TrackHubTrainData"]["m_HubElement"]["component"], "Biome_F_Forest/Tile_-2_0/Reservoir_Line");
  EXPECT_EQ(components[1]["m_TrackHubTrainData"]["m_UpgradeCircuit"]["m_StationUpgradeSO"]["asset"], "Ups");
  EXPECT_EQ(components[2]["type"], "CircuitRails");
  EXPECT_NE(FindChild(*start, "Reservoir_Line"), nullptr);

  // The stacked cell carries its piece on its top tile; the station stands there with its zone.
  const auto* end = FindTile(*content, "Tile_2_0_1");
  ASSERT_NE(end, nullptr);
  const auto* last = FindChild(*end, "Track_Line");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ((*last)["components"][1]["m_TrackData"]["m_TrackStep"], "END");
  const auto* station = FindChild(*end, "Station_Line");
  ASSERT_NE(station, nullptr);
  EXPECT_NE(FindChild(*station, "Zone"), nullptr);

  // Two circuits on one cell keep apart by their tags.
  const auto* middle = FindTile(*content, "Tile_0_0");
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(FindChild(*middle, "Track_Walk"), nullptr);
  // Tags here follow the order in which the circuits are declared, Line before Walk.
  EXPECT_EQ((*FindChild(*middle, "Track_Line"))["components"][1]["m_TrackData"]["m_TagTrack"], 0);
  EXPECT_EQ((*FindChild(*middle, "Track_Walk"))["components"][1]["m_TrackData"]["m_TagTrack"], 1);
}

TEST(WorldGen, RefusesTracksThatDoNotChainOrLackTheirHubs) {
  struct Case {
    std::string tracks;
    std::string fault;
  };
  // All of these parse and fail in Build, where the cells are checked against the map and each
  // other: -2,0 and 2,0 are both drawn, but 0,0 lies between them.
  const Case cases[] = {
      {"track T train PingPong Train U -2,0 2,0\nhub T reservoir -2,0\nhub T station 2,0\n", "gap"},
      {"track T train PingPong Train U -2,0 0,0\nhub T reservoir -2,0\n", "needs a reservoir and a station"},
      {"track T path Normal Walker -2,0 0,0 -2,0\n", "laid twice"},
      {"track T path Normal Walker -2,0 9,9\n", "no tile of the map"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto world = worldgen::Parse(std::string(kSmall) + c.tracks, error);
    ASSERT_TRUE(world.has_value()) << error;
    EXPECT_FALSE(worldgen::Build(*world, error).has_value()) << c.tracks;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  // These have to fail in Parse, with the line named: an unknown way of following, a hub for a
  // circuit never declared, a hub on a cell its circuit does not cross, and a cell that is not a
  // pair of numbers.
  const char* unreadable[] = {"track T train Sideways Train U -2,0\n", "hub T station -2,0\n",
                              "track T train PingPong Train U -2,0 0,0\nhub T station -1,1\n", "track T path Normal W x\n"};
  for (const char* text : unreadable) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(std::string(kSmall) + text, error).has_value()) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << error;
  }
}

TEST(WorldGen, PlacesTemplatesOnTheHighestTileOfTheirCell) {
  std::string error;
  auto world = worldgen::Parse(std::string(kSmall) + "place -1 1 WorldSelector at=2,-3\nplace 2 0 Sign\n", error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  std::map<std::string, std::vector<std::string>> placed;
  for (const auto& biome : content->at("templates")[0]["children"]) {
    for (const auto& tile : biome["children"]) {
      for (const auto& child : tile["children"]) {
        const std::string prefab = child.value("prefab", "");
        if (prefab == "WorldSelector" || prefab == "Sign") {
          placed[tile["name"]].push_back(prefab);
          if (prefab == "WorldSelector") {
            // The two numbers of at= are x and z relative to the tile; the height stays 0, on the
            // tile's own ground.
            EXPECT_EQ(child["position"], nlohmann::json::array({2.0, 0.0, -3.0}));
          }
        }
      }
    }
  }
  // Comparing the whole map shows both that each template is where it belongs and that no other
  // tile received a copy, the ground tile under the platform included.
  EXPECT_EQ(placed, (std::map<std::string, std::vector<std::string>>{{"Tile_-1_1", {"WorldSelector"}},
                                                                     {"Tile_2_0_1", {"Sign"}}}));

  for (const std::string bad : {"place 9 9 Sign\n", "place 0 0 Sign at=2\n", "place 0 Sign\n"}) {
    EXPECT_FALSE(worldgen::Parse(std::string(kSmall) + bad, error).has_value()) << bad;
  }
}

TEST(WorldGen, TheStationReactsToTheTrainIncomePowerupWithItsMultiplier) {
  // Runs once without the option, where the multiplier falls back to 2, and once with a value of
  // its own.
  for (const auto& [statement, multiplier] :
       {std::pair{"hub Line station 2,0\n", 2.0}, std::pair{"hub Line station 2,0 multiplier=3.5\n", 3.5}}) {
    std::string error;
    auto world = worldgen::Parse(
        std::string(kSmall) + "track Line train PingPong Train Ups -2,0 0,0 2,0\nhub Line reservoir -2,0\n" +
            statement,
        error);
    ASSERT_TRUE(world.has_value()) << error;
    auto content = worldgen::Build(*world, error);
    ASSERT_TRUE(content.has_value()) << error;
    const auto* station = FindChild(*FindTile(*content, "Tile_2_0_1"), "Station_Line");
    ASSERT_NE(station, nullptr);
    const auto& components = (*station)["components"];
    EXPECT_EQ(components[0]["type"], "HubStation");
    EXPECT_EQ(components[0]["powerupMulitplier"], multiplier);
    const auto& reactor = components[2];
    EXPECT_EQ(reactor["type"], "PowerupReactorBehaviour");
    EXPECT_EQ(reactor["_powerupType"], "TRAIN_COLLECT_RESOURCES_UP");
    const std::string path = "Biome_S_Sand/Tile_2_0_1/Station_Line";
    // Both callbacks name the station itself by its path, so the reactor switches the very object
    // it sits on.
    EXPECT_EQ(
        reactor["_onPowerupActivation"],
        nlohmann::ordered_json::parse(R"([{"object": ")" + path + R"(", "operation": "ActivatePowerup"}])"));
    EXPECT_EQ(reactor["_onPowerupDeactivation"],
              nlohmann::ordered_json::parse(R"([{"object": ")" + path +
                                            R"(", "operation": "DeactivatePowerup"}])"));
    // A hint over it while its upgrade zone is shut.
    EXPECT_EQ(components[3]["type"], "WorldTooltipHint");
    // The hint watches the station's own Zone child, so renaming or moving that child breaks this
    // reference.
    EXPECT_EQ(components[3]["m_WhileInactive"]["object"], path + "/Zone");
    ASSERT_NE(FindChild(*station, "Hint"), nullptr);
    // The reservoir has none of them.
    const auto* reservoir = FindChild(*FindTile(*content, "Tile_-2_0"), "Reservoir_Line");
    ASSERT_NE(reservoir, nullptr);
    EXPECT_EQ((*reservoir)["components"].size(), 2u);
  }
  // A multiplier of 0.5, one that is no number, and one on a reservoir are all refused by Parse
  // with a message that shows the form multiplier=M.
  for (const char* bad : {"hub Line station 2,0 multiplier=0.5\n", "hub Line station 2,0 multiplier=x\n",
                          "hub Line reservoir -2,0 multiplier=2\n"}) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(
                     std::string(kSmall) + "track Line train PingPong Train Ups -2,0 0,0 2,0\n" + bad, error)
                     .has_value())
        << bad;
    EXPECT_NE(error.find("multiplier=M"), std::string::npos) << error;
  }
}

TEST(WorldGen, EveryTilePutsATemplateOnEachTileOfItsBiomesStackedOnesToo) {
  std::string error;
  auto world = worldgen::Parse(std::string(kSmall) + "every-tile Cheer S\nevery-tile Last *\n", error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  // Collects the prefabs per tile in the order they stand among the children, so the comparison
  // below also fixes that Cheer, declared first, comes before Last.
  std::map<std::string, std::vector<std::string>> placed;
  for (const auto& biome : content->at("templates")[0]["children"]) {
    for (const auto& tile : biome["children"]) {
      for (const auto& child : tile["children"]) {
        const std::string prefab = child.value("prefab", "");
        if (prefab == "Cheer" || prefab == "Last") placed[tile["name"]].push_back(prefab);
      }
    }
  }
  const std::vector<std::string> both{"Cheer", "Last"};
  const std::vector<std::string> last{"Last"};
  // Unlike place and prop, every-tile reaches the ground tile of a stack as well, so Tile_2_0 is
  // listed along with its platform. The star stands for all biomes, while S limits Cheer to the
  // sand tiles.
  EXPECT_EQ(placed, (std::map<std::string, std::vector<std::string>>{{"Tile_-1_1", last},
                                                                     {"Tile_-2_0", last},
                                                                     {"Tile_0_0", last},
                                                                     {"Tile_1_1", both},
                                                                     {"Tile_2_0", both},
                                                                     {"Tile_2_0_1", both}}));

  // A biome is named by its single letter, so a whole word is already refused by Parse. A lone
  // letter is well formed even when no biome has it, and that shows only in Build.
  EXPECT_FALSE(worldgen::Parse(std::string(kSmall) + "every-tile Cheer Sand\n", error).has_value());
  auto unknown = worldgen::Parse(std::string(kSmall) + "every-tile Cheer Q\n", error);
  ASSERT_TRUE(unknown.has_value()) << error;
  EXPECT_FALSE(worldgen::Build(*unknown, error).has_value());
  EXPECT_NE(error.find("no biome has the letter Q"), std::string::npos) << error;
}
