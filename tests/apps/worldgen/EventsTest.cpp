/*
 * Checks how the world generator handles event, reveal and milestone statements. The first test
 * parses a small world text, builds it and inspects the JSON that comes out; the second feeds
 * faulty statements and looks for the message and line number. Parse and Build both report through
 * the same error string, and Build needs the world that Parse returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldGen.h"

namespace {

// A row of four cells; the event on the second opens the last two, the first of them through its side.
const char* kWorld = R"(world 5
distances 10 10
biome F Forest
map x0=2
 0 |F F F F
spawn -2 0
price F 1 Wood:5
event 0 0 gate Plank:3 Wood:2 to=2,0/4,0 corner=1 open=side
reveal 4 0 Beacon corner=2
milestone 0 0 first
)";

using Json = nlohmann::ordered_json;

// Searches depth first, the node itself before its children, and returns the first match or null.
// The pointer refers into the given JSON, so that has to outlive it.
const Json* Find(const Json& node, const std::string& name) {
  if (node.contains("name") && node["name"] == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const Json& child : node["children"]) {
    if (const Json* found = Find(child, name)) return found;
  }
  return nullptr;
}

// Returns the first component of the given type, or null. The object must have a components list,
// as the const index operator cannot add a missing key.
const Json* Component(const Json& object, const std::string& type) {
  for (const Json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

}  // namespace

TEST(WorldGenEvents, GatesTheCellsAnEventOpensAndScriptsItsBridgeLandmarkAndMilestone) {
  std::string error;
  auto world = worldgen::Parse(kWorld, error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  // The single map template; the object names below are searched from here down.
  const Json& map = (*content)["templates"][0];

  // The event's tile sells no way into the gated cells: its side towards them has no price and no zone.
  const Json* eventTile = Find(map, "Tile_0_0");
  ASSERT_NE(eventTile, nullptr);
  const Json& datas = (*eventTile)["components"][0]["m_UnlockDatas"];
  // One entry for the event's tile: the seam to 2 0 on its right. The cell on its left, -2 0, is
  // the spawn.
  ASSERT_EQ(datas.size(), 1u);
  EXPECT_EQ(datas[0]["m_Direction"], "RIGHT");
  EXPECT_EQ(datas[0]["m_DisableOnActivation"], true);
  EXPECT_FALSE(datas[0].contains("m_CurrencyObjectives"));
  // Cell 2 0 lies between the event's tile and the other gated cell, so it has no way on to sell
  // either.
  EXPECT_TRUE((*Find(map, "Tile_2_0"))["components"][0]["m_UnlockDatas"].empty());

  const Json* zone = Find(*eventTile, "EventZone_gate");
  ASSERT_NE(zone, nullptr);
  const Json* eventZone = Component(*zone, "UnlockEventZone");
  ASSERT_NE(eventZone, nullptr);
  EXPECT_EQ((*eventZone)["m_Tag"], "gate");
  EXPECT_EQ((*eventZone)["m_Currencies"].size(), 2u);
  EXPECT_EQ((*eventZone)["m_Scenario"]["component"], "Biome_F_Forest/Tile_0_0/Story_gate");

  // The bridge stands hidden on the seam towards the first gated cell; the story shows it, then opens.
  const Json* site = Find(*eventTile, "Site_gate");
  ASSERT_NE(site, nullptr);
  // Neighbours in a row are 2 apart in cell numbers and 10 apart in the world, so the seam between
  // 0 0 and 2 0 lies at x = 5.
  EXPECT_EQ((*site)["position"], Json::array({5.0, 0.0, 0.0}));
  EXPECT_EQ((*Find(*site, "Bridge"))["active"], false);
  const Json* story = Find(*eventTile, "Story_gate");
  ASSERT_NE(story, nullptr);
  std::vector<std::string> steps;
  for (const Json& c : (*story)["components"]) steps.push_back(c["type"]);
  // The order is compared as well as the names, because the checks below pick steps by index: 5 is
  // ScenarioTriggerTileUnlock and 6 is ScenarioUnlockTiles.
  EXPECT_EQ(steps,
            (std::vector<std::string>{"Scenario", "ScenarioActivation", "ScenarioFXAnim", "ScenarioParticles",
                                      "ScenarioDelay", "ScenarioTriggerTileUnlock", "ScenarioUnlockTiles"}));
  // The two gated cells open in different ways: 2 0 through the side of the event's tile, since
  // open=side was given, and 4 0 by being listed.
  EXPECT_EQ((*story)["components"][5]["m_Direction"], "RIGHT");
  EXPECT_EQ((*story)["components"][6]["m_Tiles"][0]["component"], "Biome_F_Forest/Tile_4_0");

  const Json* reveal = Find(*Find(map, "Tile_4_0"), "Reveal_Beacon");
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ((*Component(*reveal, "PlayScenarioOnTileActivation"))["tile"]["component"],
            "Biome_F_Forest/Tile_4_0");
  EXPECT_NE(Find(*eventTile, "Milestone_FIRST_TILE"), nullptr);
}

TEST(WorldGenEvents, ReportsAStepNamingAMissingObjectWithItsLine) {
  const std::string head =
      "world 1\ndistances 10 10\nbiome F Forest\nmap x0=2\n 0 |F F F F\nspawn -2 0\nprice F 1 Wood:5\n";
  // Each statement is paired with a fragment of the expected message, not the whole of it. The
  // cell 4 0 is on the map but fails as a first target, because 2 0 lies between it and the event.
  const std::pair<std::string, std::string> cases[] = {
      {"event 0 0 gate Wood:2 to=6,0\n",
       "line 8: the event 'gate' opens the cell 6 0, which is not on the map"},
      {"event 8 0 gate Wood:2 to=2,0\n", "line 8: event names the cell 8 0"},
      {"event 0 0 gate Wood:2 to=4,0\n", "must open a cell beside its own first"},
      {"event 0 0 gate to=2,0\n", "needs a tile, a tag, a price"},
      {"event 0 0 gate Wood:2 to=2,0 corner=7\n", "corner=K with K from 0 to 5"},
      {"event 0 0 gate Wood:2 to=2,0\nevent 0 0 gate Wood:2 to=-2,0\n", "share the tag 'gate'"},
      {"reveal 9 9 Beacon\n", "line 8: reveal X Y MESH"},
      {"milestone 0 0 middle\n", "first, biome or end"},
  };
  for (const auto& [text, fragment] : cases) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(head + text, error).has_value()) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
  // Found when the world is built: a gated cell that is open at start, still named by its line.
  std::string error;
  // The spawn is on -2 0. The statement is well formed, so Parse must accept it and the refusal
  // has to come from Build.
  auto world = worldgen::Parse(head + "event 0 0 gate Wood:2 to=-2,0\n", error);
  ASSERT_TRUE(world.has_value()) << error;
  EXPECT_FALSE(worldgen::Build(*world, error).has_value());
  EXPECT_NE(error.find("line 8: the event 'gate' opens the cell -2 0, which is open at start"),
            std::string::npos)
      << error;
}
