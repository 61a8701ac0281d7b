/*
 * Checks the generator's facility statements: converter, lootbag, workshop and carry. One test
 * builds a five-cell world and verifies where the objects stand, which way they face and how the
 * two ends of a carry refer to each other; the other checks that faulty statements are refused by
 * Parse with a useful message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WorldGen.h"

namespace {

const char* kWorld = R"(world 5
distances 10 10
biome F Forest
map x0=4
 1 |   F F
 0 |  F F F
spawn 0 0
open -2 0
price F 1 Wood:5
resource F ResourceTree 4
converter 0 0 Sawmill corner=1
lootbag 0 0 LootBagWood corner=4
workshop -2 0 Workshop
carry -2 0 1 1 corners=2,5
)";

// Looks at direct children only and returns null when none has the name, so finding an object also
// proves which tile it hangs on.
const nlohmann::ordered_json* Child(const nlohmann::ordered_json& tile, const std::string& name) {
  for (const auto& child : tile["children"]) {
    if (child["name"] == name) return &child;
  }
  return nullptr;
}

}  // namespace

TEST(WorldGenFacilities, PlacesEachFacilityAtItsCornerFacingTheCentreAndKeepsResourcesClear) {
  std::string error;
  auto world = worldgen::Parse(kWorld, error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  // The world has one biome, so the first group under the map holds all of its tiles.
  const auto& forest = content->at("templates")[0]["children"][0];
  const nlohmann::ordered_json* spawn = nullptr;
  const nlohmann::ordered_json* west = nullptr;
  const nlohmann::ordered_json* north = nullptr;
  for (const auto& tile : forest["children"]) {
    if (tile["name"] == "Tile_0_0") spawn = &tile;
    if (tile["name"] == "Tile_-2_0") west = &tile;
    if (tile["name"] == "Tile_1_1") north = &tile;
  }
  // Stops here if a tile was not found, since the pointers are dereferenced from now on.
  ASSERT_TRUE(spawn && west && north);

  const auto* sawmill = Child(*spawn, "Sawmill_0");
  ASSERT_NE(sawmill, nullptr);
  EXPECT_EQ((*sawmill)["prefab"], "Sawmill");
  const double x = (*sawmill)["position"][0], z = (*sawmill)["position"][2];
  // The angle is measured in the ground plane from +x towards +z, so 90 degrees means straight
  // along +z from the centre.
  EXPECT_NEAR(std::atan2(z, x) * 180.0 / 3.141592653589793, 90.0, 1e-3) << "corner 1 lies at 90 degrees";
  // Turned so that its front (+z) looks back at the centre.
  const double yaw = static_cast<double>((*sawmill)["rotation"][1]) * 3.141592653589793 / 180.0;
  // A yaw turns the front to (sin yaw, cos yaw), and its dot product with the position equals
  // minus the distance only when it points at the centre. For a building at (0, r), a yaw of 180
  // degrees gives -r.
  EXPECT_NEAR(std::sin(yaw) * x + std::cos(yaw) * z, -std::hypot(x, z), 1e-3);
  EXPECT_NE(Child(*spawn, "LootBagWood_0"), nullptr);
  EXPECT_NE(Child(*west, "Workshop_0"), nullptr);
  for (const auto& child : (*spawn)["children"]) {
    // Children without a prefab yield the empty default and are skipped along with the other
    // objects.
    if (child.value("prefab", "") != "ResourceTree") continue;
    const double rx = child["position"][0], rz = child["position"][2];
    EXPECT_GT(std::hypot(rx - x, rz - z), 1.2) << "resources keep clear of the building";
  }

  // The crate rests in the first slot; the second slot links it through the map's paths.
  const auto* from = Child(*west, "CarryFrom_0");
  const auto* to = Child(*north, "CarryTo_0");
  ASSERT_TRUE(from && to);
  EXPECT_NE(Child(*from, "Crate"), nullptr);
  const auto& slot = (*to)["components"][0];
  EXPECT_EQ(slot["type"], "PickableObjectSlot");
  // The reference is a path of object names from the biome group down to the crate, so it crosses
  // from one tile to another. The minus sign of the cell is part of the tile's name.
  EXPECT_EQ(slot["pickableObject"]["component"], "Biome_F_Forest/Tile_-2_0/CarryFrom_0/Crate");
  EXPECT_EQ(slot["enableSave"], true);
  // The two ends are opposites: the target slot has picking off, and the source slot, checked
  // next, has dropping off.
  EXPECT_EQ(slot["enablePick"], false);
  EXPECT_EQ((*from)["components"][0]["enableDrop"], false);
}

TEST(WorldGenFacilities, ReportsFaultyStatementsWithTheirLine) {
  const std::string head = "world 1\ndistances 10 10\nbiome F Forest\nmap x0=2\n 0 |  F F\n";
  // The fourth case gives no corners: both facilities then land on corner 0 and collide.
  const std::pair<std::string, std::string> cases[] = {
      {"converter 4 0 Sawmill\n", "line 6: converter X Y TEMPLATE"},
      {"workshop 0 0\n", "needs a tile of the map and a template"},
      {"lootbag 0 0 LootBagWood corner=6\n", "corner=K with K from 0 to 5"},
      {"converter 0 0 Sawmill\nlootbag 0 0 LootBagWood\n", "two facilities at corner 0"},
      {"carry 0 0 0 0\n", "two different tiles"},
      {"carry 0 0 2 0 corners=1\n", "corners=A,B"},
  };
  for (const auto& [text, fragment] : cases) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(head + text, error).has_value()) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}
