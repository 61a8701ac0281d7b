// The ad tracking records, sent to the development collector as the game sends them.
#include "game/kits/ads/MaxTracking.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "AdsKitFixture.h"
#include "support/CollectorProcess.h"

using namespace pellora;
using ads_test::AdsKitFixture;

namespace {

// Reads the whole file anew on each call, one JSON object a line, in the order written.
std::vector<nlohmann::ordered_json> ReadRequests(const std::string& path) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(path);
  // A line the collector is still writing does not parse yet: it is read on the next look.
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a half-written line gives a discarded value instead of a throw.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
  }
  return lines;
}

// ordered_json keeps insertion order, so the list shows the order in which the fields are sent.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class MaxTrackingTest : public AdsKitFixture {};

}  // namespace

TEST(MaxTrackingRecord, NamesItsFieldsInOrderAndBuildsTheUrl) {
  // With the last argument false, the URL is built on the first of the two addresses. The device
  // type is given as Android but appears in lower case in the record and the URL.
  MaxTracking tracking({"install-1", "pellora", "Android"}, {"https://prod.example/", "https://dev.example/"}, false);
  engine::platform::AdInfo ad;
  ad.adUnitId = "00000000000000a1";
  ad.networkName = "Lumen Exchange";
  ad.waterfall.latencyMillis = 420;
  const nlohmann::ordered_json record =
      tracking.BuildRecord("admediation_loaded", AdType::INTERSTITIAL, &ad.adUnitId, &ad.networkName, &ad.waterfall);
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"event_id", "installation_id", "app_key", "device_type",
                                                    "event_type", "ad_type", "ad_unit_id", "network_name", "latency",
                                                    "sdk_version", "format_version", "network_responses"}));
  // 36 characters is the length of a UUID with its hyphens.
  EXPECT_EQ(record["event_id"].get<std::string>().size(), 36u);
  EXPECT_EQ(record["device_type"], "android");
  EXPECT_EQ(record["sdk_version"], "6.1.9");
  EXPECT_EQ(tracking.BuildUrl("admediation_paid"),
            "https://prod.example/mediation/max/app/pellora/device-type/android/event/admediation_paid");
  // A callback without its information sends nulls.
  const nlohmann::ordered_json empty =
      tracking.BuildRecord("admediation_impression", AdType::BANNER, nullptr, nullptr, nullptr);
  EXPECT_TRUE(empty["ad_unit_id"].is_null());
  EXPECT_TRUE(empty["network_responses"].is_null());
}

// The records go out as text written straight into a kept buffer: it must be what the JSON library writes
// of the record's value, whatever the SDK's texts and numbers hold.
TEST(MaxTrackingRecord, ItsTextIsTheLibrarysDumpOfItsValue) {
  using engine::platform::NetworkResponseInfo;
  // A fixed id, passed to both writers, since an id made for each record would differ between the
  // two texts.
  const std::string eventId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const std::vector<std::string> texts = {"Lumen Exchange", R"(quote " and \ back)", "ctl \x01\t\n end",
                                          "Ünïcødé ✓ 😀", "bad \xff byte", ""};
  const std::vector<double> revenues = {0, 0.00123, 1.0, 1e-7, 12345.678, 2.5e21, -0.0};
  MaxTracking tracking({"install-\"1\"", "pellora", "Android"}, {"", ""}, false);
  // Each text goes into several fields at once, among them names, credentials, versions and the
  // error message, so its escaping is compared in many places. The revenue changes along with it,
  // and the precision alternates between a plain word and the text: at i = 1 the revenue is
  // 0.00123 and the precision is the text with quotes.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    SCOPED_TRACE(testing::PrintToString(text));
    engine::platform::AdInfo ad;
    ad.adUnitId = "unit " + text;
    ad.networkName = text;
    ad.revenue = revenues[i % revenues.size()];
    ad.revenuePrecision = i % 2 == 0 ? "exact" : text;
    ad.waterfall.latencyMillis = 420 + static_cast<long>(i);
    NetworkResponseInfo loaded;
    loaded.adLoadState = NetworkResponseInfo::AdLoadState::Loaded;
    loaded.mediatedNetwork = {text, "com.example.Adapter", "1.2." + text, "9"};
    // A key given twice keeps its first place and takes its last value, as the JSON object does.
    loaded.credentials = {{"app_id", "a"}, {text, "b"}, {"app_id", "c" + text}};
    loaded.latencyMillis = -3;
    NetworkResponseInfo failed;
    failed.adLoadState = NetworkResponseInfo::AdLoadState::FailedToLoad;
    failed.error = std::make_pair(204, "no fill: " + text);
    // One loaded response, one failed with an error and one left at its defaults, so set and unset
    // parts are both written.
    ad.waterfall.networkResponses = {loaded, failed, NetworkResponseInfo{}};
    // Compact output without indent. Invalid UTF-8, such as the byte 0xff, becomes the replacement
    // character; the library's default handler would throw instead.
    const auto dump = [](const nlohmann::ordered_json& value) {
      return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };

    for (const bool withInfo : {true, false}) {
      SCOPED_TRACE(withInfo ? "with the ad's information" : "without it");
      const std::string* unit = withInfo ? &ad.adUnitId : nullptr;
      const std::string* network = withInfo ? &ad.networkName : nullptr;
      const engine::platform::WaterfallInfo* waterfall = withInfo ? &ad.waterfall : nullptr;
      // The text in front must survive, since the writer appends to the buffer and does not clear
      // it.
      std::string written = "prefix";
      tracking.AppendRecord(written, eventId, "admediation_loaded", AdType::REWARD, unit, network, waterfall);
      EXPECT_EQ(written, "prefix" + dump(tracking.BuildRecord("admediation_loaded", AdType::REWARD, unit, network,
                                                              waterfall, eventId)));

      nlohmann::ordered_json paid =
          tracking.BuildRecord("admediation_paid", AdType::INTERSTITIAL, unit, network, waterfall, eventId);
      if (withInfo) {
        // The value comes after the common fields, with its precision before the amount; without
        // the ad's information the key stays and holds null.
        paid["value"] = {{"revenue_precision", ad.revenuePrecision}, {"revenue", ad.revenue}};
      } else {
        paid["value"] = nullptr;
      }
      written.clear();
      tracking.AppendRecord(written, eventId, "admediation_paid", AdType::INTERSTITIAL, unit, network, waterfall, true,
                            withInfo ? &ad : nullptr);
      EXPECT_EQ(written, dump(paid));
    }
  }
}

#ifdef PELLORA_COLLECTOR_PATH

// Plays a rewarded ad from a failed first load to its revenue and reads back what a real collector
// process received. Simulated time drives the ads while real time passes for the HTTP requests, so
// the test first plays the ad and then polls the collector's file.
TEST_F(MaxTrackingTest, LoadsFailuresImpressionsAndRevenueReachTheCollector) {
  testing_support::TempDir out(false);
  const std::string requests = out.File("requests.jsonl");
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR_PATH, requests);
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();
  // The interstitial's first load fails, everything after fills.
  settings.fillRate = 0;
  Build(ads_test::GamePlacements(), "http://127.0.0.1:" + std::to_string(collector.Port()) + "/");
  Launch();
  // Longer than the 0.5 s load, so the first loads have failed with the fill rate at 0 before it
  // is raised.
  Advance(0.7);
  settings.fillRate = 1;
  network->Configure(settings);
  manager->DisplayRewardedVideo([](bool) {}, [] {});
  // Covers the 0.5 s load, the whole ad and a second more for its callbacks.
  Advance(settings.rewardedSeconds + 1.5);
  // The requests are real and may arrive in any order: wait (up to ~10 s on a busy machine) until the
  // collector holds every record the checks below read.
  std::map<std::string, nlohmann::ordered_json> byEvent;
  const auto readAll = [&] {
    byEvent.clear();
    for (const nlohmann::ordered_json& line : ReadRequests(requests)) {
      EXPECT_EQ(line["status"], 200) << line.dump();
      const nlohmann::ordered_json body = nlohmann::ordered_json::parse(line["body"].get<std::string>());
      const std::string path = line["path"];
      EXPECT_EQ(path, "/mediation/max/app/pellora/device-type/android/event/" + body["event_type"].get<std::string>());
      // emplace keeps the first record for a key, so a later load of the same type does not
      // replace the one checked.
      byEvent.emplace(body["event_type"].get<std::string>() + "/" + body["ad_type"].get<std::string>(), body);
    }
    for (const char* needed : {"admediation_failed_to_load/interstitial", "admediation_loaded/reward",
                               "admediation_impression/reward", "admediation_paid/reward"}) {
      if (byEvent.count(needed) == 0) return false;
    }
    return true;
  };
  // 2000 turns of 5 ms make the 10 s. Each turn also runs a frame, so that the runtime goes on
  // working while the requests are under way.
  for (int i = 0; i < 2000 && !readAll(); ++i) {
    Advance(runtime.FrameDuration());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(byEvent.count("admediation_failed_to_load/interstitial"));
  const auto& failed = byEvent["admediation_failed_to_load/interstitial"];
  EXPECT_TRUE(failed["network_name"].is_null());
  EXPECT_EQ(failed["ad_unit_id"], "00000000000000a1");
  // Without this an empty list would pass the loop below unchecked.
  ASSERT_FALSE(failed["network_responses"].empty());
  for (const auto& response : failed["network_responses"]) {
    EXPECT_EQ(response["ad_load_state"], 2);
    EXPECT_EQ(response["ad_error"]["code"], 204);
  }
  ASSERT_TRUE(byEvent.count("admediation_loaded/reward"));
  EXPECT_FALSE(byEvent["admediation_loaded/reward"]["network_name"].is_null());
  ASSERT_TRUE(byEvent.count("admediation_impression/reward"));
  ASSERT_TRUE(byEvent.count("admediation_paid/reward"));
  const auto& paid = byEvent["admediation_paid/reward"];
  EXPECT_EQ(Keys(paid).back(), "value");
  EXPECT_EQ(Keys(paid["value"]), (std::vector<std::string>{"revenue_precision", "revenue"}));
  EXPECT_GT(paid["value"]["revenue"].get<double>(), 0);
  ShutDown();  // lets go of the connection before the collector stops
}

#endif
