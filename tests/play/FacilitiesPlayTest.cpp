// The facilities of the first world as the bot meets them, through the game program: the workshop's
// first tool, the crate carried to its plinth, the magic sack, planks from the sawmill for the meadow's
// prices and coins from the market for the dunes'; then a restart that keeps the tool and the delivery.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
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

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str(), nullptr, false);
}

}  // namespace

TEST(FacilitiesPlay, TheBotUsesEveryFacilityOfTheFirstWorldAndARestartKeepsWhatItDid) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  play_test::Result r = play_test::RunGame("--headless --autoplay --seed 1 --seconds 600 --json --data-dir " +
                                           dir.Path() + " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Json::parse(r.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary["toolLevel"], 1);
  EXPECT_LT(summary["stuckSeconds"].get<double>(), 30.0) << r.out;

  std::set<std::string> converters;
  int conversions = 0, bags = 0, deliveries = 0;
  double paidAt = -1, upgradedAt = -1;
  for (const Json& line : ReadTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "conversion") {
      ++conversions;
      converters.insert(line["converter"].get<std::string>());
    }
    if (kind == "bagOpened") ++bags;
    if (kind == "objectDelivered") ++deliveries;
    if (kind == "toolUpgradePaid" && paidAt < 0) paidAt = line["t"];
    if (kind == "toolUpgraded" && upgradedAt < 0) {
      upgradedAt = line["t"];
      EXPECT_EQ(line["level"], 1);
    }
  }
  EXPECT_EQ(converters, (std::set<std::string>{"Sawmill_0", "Market_0"}))
      << "planks for the meadow, coins for the dunes";
  EXPECT_EQ(conversions, summary["conversions"].get<int>());
  EXPECT_GE(bags, 1);
  EXPECT_EQ(bags, summary["bagsOpened"].get<int>());
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(deliveries, summary["objectsDelivered"].get<int>());
  ASSERT_GT(paidAt, 0);
  EXPECT_GT(upgradedAt, paidAt + 19.9) << "the upgrade takes its 20 seconds";
  EXPECT_LT(upgradedAt, 240.0) << "the first tool comes early";

  // The delivery is kept in the world's save, the tool in its own; a restart neither carries nor pays again.
  const Json world = ReadJson(dir.Path() + "/World_0.data");
  ASSERT_TRUE(world.is_object());
  EXPECT_EQ(world.dump().find("\"TILE_-1_1_0_PickableObjectSlot_IsEmpty\":false") != std::string::npos, true)
      << world.dump();
  const std::string again = dir.Path() + "/again.jsonl";
  r = play_test::RunGame("--headless --autoplay --seed 1 --seconds 20 --json --data-dir " + dir.Path() +
                         " --trace " + again);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json second = Json::parse(r.out, nullptr, false);
  EXPECT_EQ(second["toolLevel"], 1);
  for (const Json& line : ReadTrace(again)) {
    EXPECT_NE(line["kind"], "objectDelivered");
    EXPECT_NE(line["kind"], "toolUpgradePaid");
  }
}
