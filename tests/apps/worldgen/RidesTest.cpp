#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WorldGen.h"

namespace {

using Json = nlohmann::ordered_json;

// Spawn (0, 0) with (-2, 0) open; (2, 0) east of the spawn carries a platform 4 high; (-1, 1) and (1, 1)
// above. Radius 6: ends stand 3.3 from their tile's centre.
std::string Small(const std::string& rides) {
  return "world 5\ndistances 10 10\ntile-radius 6\nbiome F Forest\nbiome S Sand\nmap x0=4\n 1 |   F S\n 0 |  "
         "F F S\n"
         "spawn 0 0\nopen -2 0\nstack 2 0 4\nresource F ResourceTree 6\nzones TileUnlockZoneGroup\n"
         "price F 1 Wood:5\nprice S 1 Stone:3\n" +
         rides;
}

const Json* Child(const Json& object, const std::string& name) {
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

double At(const Json& v, int i) {
  return v[static_cast<std::size_t>(i)].get<double>();
}

}  // namespace

// Rides belong to the tile that opens last (the platform, opened with its cell after the spawn), stand
// 30 degrees aside from the way between their cells and keep resources off their spots.
TEST(WorldGenRides, BelongToTheLaterTileAndStandAsideFromThePaths) {
  std::string error;
  auto world = worldgen::Parse(Small("slingshot 0 0 2 0 height=5\nzipline -2 0 2 0 sag=0.4\n"), error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;
  const Json* platform = TileNamed(*content, "Tile_2_0_1");
  ASSERT_NE(platform, nullptr);
  const Json* slingshot = Child(*platform, "Slingshot_0");
  const Json* target = Child(*platform, "SlingshotTarget_0");
  const Json* zipline = Child(*platform, "Zipline_0");
  ASSERT_NE(slingshot, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(zipline, nullptr);

  // The platform stands at (10, 4, 0) (positions are local to it): the slingshot on the spawn tile, 3.3 out
  // at -30 degrees from east, aiming at the platform's centre (its target), its link naming the target.
  const Json& s = (*slingshot)["position"];
  EXPECT_NEAR(At(s, 0) + 10, 3.3 * std::cos(-M_PI / 6), 1e-3);
  EXPECT_NEAR(At(s, 1) + 4, 0, 1e-9);
  EXPECT_NEAR(At(s, 2), 3.3 * std::sin(-M_PI / 6), 1e-3);
  EXPECT_EQ((*target)["position"], Json::array({0.0, 0.0, 0.0}));
  const Json& component = (*slingshot)["components"][0];
  EXPECT_EQ(component["type"], "Slingshot");
  EXPECT_EQ(component["targetTransform"]["object"], "Biome_S_Sand/Tile_2_0_1/SlingshotTarget_0");
  EXPECT_EQ(component["trajectoryHeight"], 5.0);

  // The zipline from the open tile (-2, 0) to the platform: A at +30 degrees on (-10, 0, 0), B at 150
  // degrees on the platform, the cable's sag as asked, the zipline facing B.
  const Json& a = (*zipline)["position"];
  EXPECT_NEAR(At(a, 0) + 10, -10 + 3.3 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(At(a, 1) + 4, 0, 1e-9);
  const Json* b = Child(*zipline, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(At((*b)["position"], 1), 4, 1e-9) << "B is 4 above A";
  EXPECT_NEAR(At((*b)["position"], 2), 20 - 2 * 3.3 * std::cos(M_PI / 6), 1e-3) << "B ahead of A";
  EXPECT_EQ((*zipline)["components"][0]["bendCurveHeight"], -0.4);
  EXPECT_NEAR(At((*zipline)["rotation"], 1), 90, 1e-3);

  // On the spawn tile no resource stands within 0.3 of the radius of the slingshot.
  const Json* spawn = TileNamed(*content, "Tile_0_0");
  ASSERT_NE(spawn, nullptr);
  int resources = 0;
  for (const Json& child : (*spawn)["children"]) {
    if (!child.contains("prefab") || child["prefab"] != "ResourceTree") continue;
    ++resources;
    const Json& p = child["position"];
    EXPECT_GT(std::hypot(At(p, 0) - (At(s, 0) + 10), At(p, 2) - At(s, 2)), 6 * 0.3) << child["name"];
  }
  EXPECT_GT(resources, 0);
}

TEST(WorldGenRides, ReportsFaultsAndRidesWhoseEndsOpenApart) {
  struct Case {
    const char* rides;
    const char* fault;
  };
  const Case cases[] = {
      {"zipline 0 0 9 9\n", "line 16: zipline X1 Y1 X2 Y2 [sag=S] needs two different cells of the map"},
      {"slingshot 0 0 0 0\n",
       "line 16: slingshot X1 Y1 X2 Y2 [height=H] needs two different cells of the map"},
      {"zipline 0 0 2 0 sag=-1\n", "line 16: a zipline takes sag=N with N from 0, not 'sag=-1'"},
      {"slingshot 0 0 2\n", "line 16: slingshot X1 Y1 X2 Y2 [height=H] needs two cells of the map"},
      // (2, 0) and (1, 1) are both sold by the spawn: either may open first.
      {"zipline 2 0 1 1\n",
       "zipline 2 0 1 1: its ends open on different ways from the spawn, so one may be closed "
       "when the other is ridden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rides);
    std::string error;
    auto world = worldgen::Parse(Small(c.rides), error);
    if (world.has_value()) {
      EXPECT_FALSE(worldgen::Build(*world, error).has_value());
    }
    EXPECT_EQ(error, c.fault);
  }
}
