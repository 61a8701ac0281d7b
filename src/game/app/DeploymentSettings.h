// Where the game's backend lives and the keys it presents: event collector, session ping and ad tracking
// endpoints (development and production), the application, project and attribution keys, and the store
// ids. Read from content/config/deployment.json; nothing of it is written in code. The keys are secrets:
// they are never logged, and neither is anything read from the file.
#pragma once

#include <string>

#include "engine/platform/SimulatedMediationNetwork.h"

namespace pellora {

class DeploymentSettings {
 public:
  // Under the content folder.
  static constexpr const char* kContentPath = "config/deployment.json";

  // A missing or malformed file, or a missing field, logs one line naming the file (and the field) and
  // leaves that value empty: an empty endpoint sends nothing anywhere.
  static DeploymentSettings Load(const std::string& path);
  // The same from text already read; `sourceName` names it in the log.
  static DeploymentSettings Parse(const std::string& text, const std::string& sourceName);

  // Every endpoint moved to `baseUrl` (scheme, host, port and an optional path prefix), each keeping its
  // own path: "https://ev.example.com/ev" with "http://127.0.0.1:9000" gives "http://127.0.0.1:9000/ev".
  DeploymentSettings WithCollector(const std::string& baseUrl) const;

  const std::string& EventUrl(bool prod) const { return prod ? eventUrlProduction : eventUrlDevelopment; }
  const std::string& PingUrl(bool prod) const { return prod ? pingUrlProduction : pingUrlDevelopment; }
  const std::string& AdTrackingBaseUrl(bool devMode) const {
    return devMode ? adTrackingBaseUrlDevelopment : adTrackingBaseUrlProduction;
  }
  const std::string& AppKey(bool android) const { return android ? appKeyAndroid : appKeyIos; }

  std::string eventUrlDevelopment;
  std::string eventUrlProduction;
  std::string pingUrlDevelopment;
  std::string pingUrlProduction;
  std::string adTrackingBaseUrlDevelopment;
  std::string adTrackingBaseUrlProduction;

  std::string projectKey;
  std::string appKeyAndroid;
  std::string appKeyIos;
  std::string attributionKey;

  std::string iosStoreId;
  std::string androidStoreId;

  // The ads: the mediation SDK's key (a secret, like the keys above), the ad unit ids of each placement
  // ("banner", "interstitial", "rewarded") on both platforms, and how the simulated network behaves.
  struct AdUnitIds {
    std::string android;
    std::string ios;
  };
  std::string adsSdkKey;
  AdUnitIds bannerAdUnit;
  AdUnitIds interstitialAdUnit;
  AdUnitIds rewardedAdUnit;
  engine::platform::MediationNetworkSettings adsNetwork;
};

}  // namespace pellora
