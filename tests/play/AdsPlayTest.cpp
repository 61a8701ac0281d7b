// The ads as a player meets them, in the game program against the development collector: the consent
// dialog answered at launch, the banner, interstitials between unlocks, each ad closed and the joystick
// working after it; and a launch that goes on when the ads SDK misbehaves.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/CollectorProcess.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

std::vector<json> Lines(const std::string& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    json value = json::parse(line, nullptr, false);
    if (value.is_object()) out.push_back(value);
  }
  return out;
}

json Summary(const std::string& out) {
  const std::size_t start = out.rfind("\n{");
  return json::parse(start == std::string::npos ? out : out.substr(start + 1), nullptr, false);
}

}  // namespace

TEST(AdsPlay, TheBotSeesTheBannerAndInterstitialsAndPlaysOnAfterEach) {
  testing_support::TempDir data(false);
  testing_support::TempDir out(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, out.File("requests.jsonl"));
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();
  const std::string trace = out.File("trace.jsonl");
  const play_test::Result run = play_test::RunGame(
      "--headless --autoplay --unlock-ads --seed 1 --seconds 300 --json --ads-fill 1 --data-dir " + data.Path() +
      " --trace " + trace + " --collector http://127.0.0.1:" + std::to_string(collector.Port()));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const json summary = Summary(run.out);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_GE(summary["adsShown"]["interstitial"].get<int>(), 1) << summary.dump();
  EXPECT_EQ(summary["adsShown"]["banner"], 1) << summary.dump();

  // Each interstitial the game asked for was shown and closed, and the character moved on after it.
  double lastClose = -1;
  int requested = 0, closed = 0, portionsAfterClose = 0;
  for (const json& line : Lines(trace)) {
    if (line["kind"] == "ad" && line["format"] == "interstitial") {
      if (line["what"] == "requested") ++requested;
      if (line["what"] == "closed" && line["shown"] == true) {
        ++closed;
        lastClose = line["t"].get<double>();
      }
    }
    if (lastClose >= 0 && line["kind"] == "zoneProgress" && line["t"].get<double>() > lastClose) ++portionsAfterClose;
  }
  EXPECT_GE(requested, 1);
  EXPECT_EQ(closed, requested);
  EXPECT_GT(portionsAfterClose, 0) << "the joystick works after the ad";

  // The collector holds the ad's analytics events and its tracking records.
  collector.Stop();
  int shownEvents = 0, impressions = 0, requestedEvents = 0;
  for (const json& request : Lines(out.File("requests.jsonl"))) {
    const std::string path = request["path"];
    if (path.find("/event/admediation_impression") != std::string::npos) ++impressions;
    if (path != "/ev") continue;
    const json body = json::parse(request["body"].get<std::string>(), nullptr, false);
    for (const json& event : body["events"]) {
      if (event["event_type"] == "interstitial_shown") ++shownEvents;
      if (event["event_type"] == "admediation_requested_v2") ++requestedEvents;
    }
  }
  EXPECT_GE(shownEvents, 1);
  EXPECT_GE(impressions, 2) << "the banner's and the interstitial's";
  EXPECT_GE(requestedEvents, 2);
}

TEST(AdsPlay, AMisbehavingSdkNeverStopsTheGame) {
  struct Case {
    const char* name;
    const char* args;
  };
  for (const Case& c : {Case{"silent", "--ads-silent"}, Case{"twice", "--ads-twice --ads-length 2"},
                        Case{"no fill", "--ads-fill 0"}}) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir data(false);
    const play_test::Result run = play_test::RunGame(std::string("--headless --autoplay --unlock-ads --seconds 40 --json ") +
                                                     c.args + " --data-dir " + data.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json summary = Summary(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_GT(summary["zonesCompleted"].get<int>(), 0) << "past the loading screen, and playing";
  }
}
