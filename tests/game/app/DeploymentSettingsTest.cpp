/*
 * Checks how deployment settings are read from JSON and moved to another collector. Load takes a
 * path and Parse takes text plus the name its messages use; both hand back a settings object even
 * when the input is bad. The outcome therefore shows in two places: the fields, and the errors
 * held by a LogCapture that is created before the read. WithCollector is tested apart from
 * parsing, on fields filled in by hand.
 */
#include "game/app/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/kits/ads/AdsKitSetting.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

// Points into the source tree, so the test reads the real content file and fails when an edit to
// it breaks a rule below.
std::string ShippedPath() {
  return testing_support::SourceDir() + "/content/" + DeploymentSettings::kContentPath;
}

// Joins the entries into one string, so a single find covers the whole log, and a failed count can
// print what was logged.
std::string AllLogText(const engine::LogCapture& log) {
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";
  return text;
}

// Zero logged errors is the completeness check: a field that is absent or of the wrong type is
// reported as an error, as the tests below show.
TEST(DeploymentSettings, ShippedFileIsCompleteAndPointsAtTheLocalCollector) {
  engine::LogCapture log;
  DeploymentSettings settings = DeploymentSettings::Load(ShippedPath());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << AllLogText(log);
  for (bool prod : {false, true}) {
    // rfind with position 0 can match only at the start, so a result of 0 means the URL has this
    // prefix.
    EXPECT_EQ(settings.EventUrl(prod).rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(settings.EventUrl(prod).ends_with("/ev")) << settings.EventUrl(prod);
    EXPECT_TRUE(settings.PingUrl(prod).ends_with("/ping")) << settings.PingUrl(prod);
    EXPECT_TRUE(settings.AdTrackingBaseUrl(prod).ends_with("/")) << "the tracking path is appended to it";
  }
  // Keys are compared by length, so a failing check prints two numbers and not the key itself.
  EXPECT_EQ(settings.AppKey(true).size(), 64u);
  EXPECT_EQ(settings.AppKey(false).size(), 64u);
  EXPECT_EQ(settings.attributionKey.size(), 22u);
  EXPECT_FALSE(settings.projectKey.empty());
  EXPECT_FALSE(settings.iosStoreId.empty());
  EXPECT_FALSE(settings.androidStoreId.empty());
  EXPECT_EQ(settings.adsSdkKey.size(), 86u);
  // Both platforms' ids are checked for the three placements; the id is streamed so a failure
  // tells which one is malformed.
  for (const auto* ids : {&settings.bannerAdUnit, &settings.interstitialAdUnit, &settings.rewardedAdUnit}) {
    EXPECT_TRUE(IsValidAdUnitId(ids->android)) << ids->android;
    EXPECT_TRUE(IsValidAdUnitId(ids->ios)) << ids->ios;
  }
}

TEST(DeploymentSettings, TheAdsNetworkTakesWhatIsGivenAndKeepsItsDefaultsForTheRest) {
  engine::LogCapture log;
  // One network field is valid for each type used, one is a string where a number belongs, and the
  // placements object is present but empty. Other sections are left out, so the test looks for
  // particular errors and does not count them.
  const std::string text = R"({"ads": {"sdkKey": "SECRET-SDK", "placements": {},
                                       "network": {"fillRate": 0.25, "answers": false, "rewardedSeconds": "long"}}})";
  DeploymentSettings settings = DeploymentSettings::Parse(text, "deployment.json");
  EXPECT_DOUBLE_EQ(settings.adsNetwork.fillRate, 0.25);
  EXPECT_FALSE(settings.adsNetwork.answers);
  // Compared with a freshly built settings object and not a literal, so changing the default does
  // not break the test.
  EXPECT_DOUBLE_EQ(settings.adsNetwork.rewardedSeconds, engine::platform::MediationNetworkSettings{}.rewardedSeconds);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"ads.network.rewardedSeconds\" is not a number"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"ads.placements.rewarded.android\" is missing"));
  EXPECT_EQ(AllLogText(log).find("SECRET"), std::string::npos) << "keys are never logged";
}

// Covers a path that was not written and a file cut off after a key. Both must give one error that
// names the path and leave the endpoints empty.
TEST(DeploymentSettings, MissingOrMalformedFileLogsOnceAndSendsNowhere) {
  testing_support::TempDir dir(false);
  dir.Write("broken.json", "{\"endpoints\": ");
  for (const std::string& path : {dir.File("absent.json"), dir.File("broken.json")}) {
    // Created inside the loop so that each path starts with an empty log and the count of 1
    // belongs to that path alone.
    engine::LogCapture log;
    DeploymentSettings settings = DeploymentSettings::Load(path);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << AllLogText(log);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, path));
    EXPECT_TRUE(settings.EventUrl(true).empty());
    EXPECT_TRUE(settings.attributionKey.empty());
  }
}

// The text has two faults: the production event URL is the number 5, and keys.attributionKey is
// absent. The count of exactly 2 also proves that the remaining fields raise no error.
TEST(DeploymentSettings, ABadFieldIsNamedAndTheRestIsKept) {
  engine::LogCapture log;
  const std::string text = R"({
    "endpoints": {"eventCollector": {"development": "http://a/ev", "production": 5},
                  "sessionPing": {"development": "http://a/ping", "production": "http://b/ping"},
                  "adTracking": {"development": "http://a/", "production": "http://b/"}},
    "keys": {"projectKey": "p", "appKeyAndroid": "SECRET-ANDROID", "appKeyIos": "SECRET-IOS"},
    "store": {"iosStoreId": "1", "androidStoreId": "a"},
    "ads": {"sdkKey": "SECRET-SDK",
            "placements": {"banner": {"android": "00000000000000b1", "ios": "00000000000000b2"},
                           "interstitial": {"android": "00000000000000a1", "ios": "00000000000000a2"},
                           "rewarded": {"android": "00000000000000c1", "ios": "00000000000000c2"}}}
  })";
  DeploymentSettings settings = DeploymentSettings::Parse(text, "deployment.json");
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u) << AllLogText(log);
  EXPECT_TRUE(
      log.Contains(engine::LogType::Error, "deployment.json: \"endpoints.eventCollector.production\""));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "deployment.json: \"keys.attributionKey\""));
  // The development URL sits beside the bad production one, which shows that a fault drops a
  // single field and not its whole object.
  EXPECT_EQ(settings.eventUrlDevelopment, "http://a/ev");
  EXPECT_TRUE(settings.eventUrlProduction.empty());
  EXPECT_EQ(settings.appKeyAndroid, "SECRET-ANDROID");
  EXPECT_EQ(AllLogText(log).find("SECRET"), std::string::npos) << "keys are never logged";
}

// The inputs vary what follows the host: a plain path, a port with a query, an empty URL, a bare
// slash and nothing at all.
TEST(DeploymentSettings, WithCollectorKeepsEachPath) {
  DeploymentSettings settings;
  settings.eventUrlDevelopment = "https://events.example.com/ev";
  settings.eventUrlProduction = "https://events.example.com:8443/ev?v=2";
  settings.pingUrlDevelopment = "https://sessions.example.com/ping";
  settings.pingUrlProduction = "";
  settings.adTrackingBaseUrlDevelopment = "https://tracking.example.com/";
  settings.adTrackingBaseUrlProduction = "https://tracking.example.com";
  settings.appKeyAndroid = "kept";
  struct Case {
    const char* base;
    const char* event;
    const char* ping;
    const char* tracking;
  };
  // The second base has its own path and a trailing slash: "/dev/" joined with "/ev" must give
  // "/dev/ev", with one slash between them.
  for (const Case& c : {Case{"http://127.0.0.1:9000", "http://127.0.0.1:9000/ev",
                             "http://127.0.0.1:9000/ping", "http://127.0.0.1:9000/"},
                        Case{"http://127.0.0.1:9000/dev/", "http://127.0.0.1:9000/dev/ev",
                             "http://127.0.0.1:9000/dev/ping", "http://127.0.0.1:9000/dev/"}}) {
    DeploymentSettings moved = settings.WithCollector(c.base);
    EXPECT_EQ(moved.eventUrlDevelopment, c.event);
    EXPECT_EQ(moved.pingUrlDevelopment, c.ping);
    EXPECT_EQ(moved.adTrackingBaseUrlDevelopment, c.tracking);
    EXPECT_EQ(moved.pingUrlProduction, "") << "an endpoint that is not set stays unset";
    EXPECT_EQ(moved.appKeyAndroid, "kept");
  }
  // The old scheme, host and port 8443 are replaced, while "/ev?v=2" is carried over with its
  // query.
  EXPECT_EQ(settings.WithCollector("http://h:1").eventUrlProduction, "http://h:1/ev?v=2");
  // This URL had no path, so no slash is added after the new base.
  EXPECT_EQ(settings.WithCollector("http://h:1").adTrackingBaseUrlProduction, "http://h:1");
}

}  // namespace
}  // namespace pellora
