// The walker of world 0 going home, through the game program while the bot plays: once the way east of
// the dune platform is open it walks to the slingshot, is thrown onto the platform, rides the zipline down
// and follows the dune path home; a restart shows it home at once, without walking the journey again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

std::vector<Json> TravelLines(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_object() && j["kind"].get<std::string>().rfind("travel", 0) == 0) lines.push_back(j);
  }
  return lines;
}

}  // namespace

TEST(TravellerPlay, TheWalkerRidesHomeAndARestartShowsItHome) {
  testing_support::TempDir dir(false);
  // The test hook opens the whole world in play at the start, the walker's way home with it.
  const std::string trace = dir.Path() + "/trace.jsonl";
  play_test::Result first = play_test::RunGame("--headless --autoplay --unlock-tiles 62 --seconds 40 --json --data-dir " +
                                               dir.Path() + " --trace " + trace);
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(Json::parse(first.out)["travelsCompleted"], 1) << first.out;

  std::vector<std::string> legs;
  Json landedOnPlatform;
  Json complete;
  for (const Json& line : TravelLines(trace)) {
    EXPECT_EQ(line["traveller"], "Traveller_Walker");
    EXPECT_FALSE(line["isInitializing"].get<bool>());
    if (line["kind"] == "travelLegEnded") {
      legs.push_back(line["type"]);
      if (line["type"] == "Slingshot") landedOnPlatform = line["position"];
    }
    if (line["kind"] == "travelComplete") complete = line;
  }
  EXPECT_EQ(legs, (std::vector<std::string>{"Wait", "Waypoints", "Waypoints", "Slingshot", "Zipline", "Waypoints", "Track"}));
  ASSERT_TRUE(landedOnPlatform.is_array());
  EXPECT_NEAR(landedOnPlatform[1].get<double>(), 4.0, 0.05) << "the slingshot throws it onto the platform, 4 up";
  ASSERT_TRUE(complete.is_object()) << "the journey ends";
  // Home: the far side of the dune south-east of the zipline's end, (7, -1).
  const Json home = complete["position"];
  EXPECT_GT(home[0].get<double>(), 60.0);
  EXPECT_LT(home[2].get<double>(), -15.0);

  const std::string again = dir.Path() + "/again.jsonl";
  play_test::Result second =
      play_test::RunGame("--headless --seconds 2 --json --data-dir " + dir.Path() + " --trace " + again);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(Json::parse(second.out)["travelsCompleted"], 0) << "nothing is travelled again";
  const std::vector<Json> restored = TravelLines(again);
  ASSERT_FALSE(restored.empty());
  const Json& last = restored.back();
  EXPECT_EQ(last["kind"], "travelComplete");
  EXPECT_TRUE(last["isInitializing"].get<bool>());
  EXPECT_EQ(last["position"], home) << "home at once";
  for (const Json& line : restored) EXPECT_EQ(line["t"], restored.front()["t"]) << "all in one frame";
}
