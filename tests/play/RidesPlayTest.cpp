// The rides of world 0 as a player meets them, through the game program: with the world open, the
// character walks from the meadow's edge into the slingshot, is thrown onto the dune platform, walks to
// the zipline on its top and slides down to the next dune, control coming back after each ride.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayOutput.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

using play_test::ReadTrace;

double Distance(const Json& p, double x, double y, double z) {
  const double dx = p[0].get<double>() - x;
  const double dy = p[1].get<double>() - y;
  const double dz = p[2].get<double>() - z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

TEST(RidesPlay, TheSlingshotThrowsOntoThePlatformAndTheZiplineBringsDown) {
  testing_support::TempDir dir(false);
  play_test::Result open =
      play_test::RunGame("--headless --unlock-tiles 61 --seconds 1 --json --data-dir " + dir.Path());
  ASSERT_EQ(open.exitCode, 0) << open.out;
  ASSERT_EQ(Json::parse(open.out)["tilesUnlocked"], 64) << open.out;

  // The next start places the character on the meadow tile by the slingshot (2, 0).
  {
    std::ifstream in(dir.Path() + "/World_0.data");
    Json world = Json::parse(in);
    world["Last_Interacted_Tile"] = "2_0_0";
    std::ofstream(dir.Path() + "/World_0.data") << world.dump();
  }
  // From the tile's centre the slingshot stands 5.5 out, 30 degrees right of east; from the platform's
  // centre, where the shot lands, the zipline's end stands 5.5 out, 30 degrees left of east.
  const std::string script = dir.Path() + "/walk.jsonl";
  std::ofstream(script) << "{\"t\": 1.0, \"touch\": \"down\"}\n"
                           "{\"t\": 1.02, \"touch\": \"move\", \"x\": 0.866, \"y\": -0.5}\n"
                           "{\"t\": 1.9, \"touch\": \"up\"}\n"
                           "{\"t\": 3.8, \"touch\": \"down\"}\n"
                           "{\"t\": 3.82, \"touch\": \"move\", \"x\": 0.866, \"y\": 0.5}\n"
                           "{\"t\": 4.7, \"touch\": \"up\"}\n";
  const std::string trace = dir.Path() + "/trace.jsonl";
  play_test::Result ride = play_test::RunGame("--headless --seconds 8 --json --input " + script +
                                              " --data-dir " + dir.Path() + " --trace " + trace);
  ASSERT_EQ(ride.exitCode, 0) << ride.out;
  const Json summary = Json::parse(ride.out);
  EXPECT_EQ(summary["slingshotShots"], 1);
  EXPECT_EQ(summary["ziplineRides"], 1);

  std::vector<std::string> kinds;
  for (const Json& line : ReadTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind.rfind("slingshot", 0) != 0 && kind.rfind("zipline", 0) != 0) continue;
    kinds.push_back(kind);
    if (kind == "slingshotShot") {
      EXPECT_EQ(line["tile"], "Tile_4_0_1") << "the slingshot opens with the platform";
    }
    // The platform's centre, 4 up; the zipline's end on the dune (6, 0), just past its pole and 0.3 up.
    if (kind == "slingshotLanded") {
      EXPECT_LT(Distance(line["position"], 34.64, 4, 0), 0.1) << line.dump();
    }
    if (kind == "ziplineRide") {
      EXPECT_EQ(line["from"], "A");
    }
    if (kind == "ziplineLanded") {
      EXPECT_LT(Distance(line["position"], 47.4, 0.3, 2.7), 0.2) << line.dump();
    }
  }
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"slingshotShot", "slingshotLanded", "ziplineRide", "ziplineLanded"}));
  // Back on foot on the dune, not up on the platform.
  EXPECT_LT(summary["playerPosition"][1].get<double>(), 0.5) << summary.dump();
}
