/*
 * Reads the deployment settings from JSON. Load fetches the text and hands it to Parse, which goes
 * through tables that pair dotted paths with members, then reads the ads section. A missing or
 * mistyped value is logged by its path and leaves its member as it was, and reading goes on with
 * the next one. WithCollector takes loaded settings and gives a copy whose endpoints lead to
 * another base address.
 */
#include "game/app/DeploymentSettings.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace pellora {
namespace {

// The pointer to member lets one loop in Parse fill every text setting, so adding one takes a
// member and a table row.
struct Field {
  const char* path;  // dotted, as in the file
  std::string DeploymentSettings::*member;
};

// Parse expects each of these paths: a missing one is logged as an error, but does not stop the
// rest.
const std::initializer_list<Field> kFields = {
    {"endpoints.eventCollector.development", &DeploymentSettings::eventUrlDevelopment},
    {"endpoints.eventCollector.production", &DeploymentSettings::eventUrlProduction},
    {"endpoints.sessionPing.development", &DeploymentSettings::pingUrlDevelopment},
    {"endpoints.sessionPing.production", &DeploymentSettings::pingUrlProduction},
    {"endpoints.adTracking.development", &DeploymentSettings::adTrackingBaseUrlDevelopment},
    {"endpoints.adTracking.production", &DeploymentSettings::adTrackingBaseUrlProduction},
    {"keys.projectKey", &DeploymentSettings::projectKey},
    {"keys.appKeyAndroid", &DeploymentSettings::appKeyAndroid},
    {"keys.appKeyIos", &DeploymentSettings::appKeyIos},
    {"keys.attributionKey", &DeploymentSettings::attributionKey},
    {"store.iosStoreId", &DeploymentSettings::iosStoreId},
    {"store.androidStoreId", &DeploymentSettings::androidStoreId},
};

// The path ends above the platform; Parse appends ".android" and ".ios" to it.
struct AdUnitField {
  const char* path;
  DeploymentSettings::AdUnitIds DeploymentSettings::*member;
};

const std::initializer_list<AdUnitField> kAdUnitFields = {
    {"ads.placements.banner", &DeploymentSettings::bannerAdUnit},
    {"ads.placements.interstitial", &DeploymentSettings::interstitialAdUnit},
    {"ads.placements.rewarded", &DeploymentSettings::rewardedAdUnit},
};

// Follows the path one key at a time: "keys.projectKey" finds "keys" in the root, then
// "projectKey" inside that. Gives null when a key is missing or its parent is not an object. The
// result points into `root` and is valid only while that lives unchanged.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view dotted) {
  const nlohmann::json* node = &root;
  while (!dotted.empty()) {
    const std::size_t dot = dotted.find('.');
    // For the last key there is no dot: `dot` is npos, and substr then takes all that is left.
    const std::string key(dotted.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto found = node->find(key);
    if (found == node->end()) return nullptr;
    node = &*found;
    dotted = dot == std::string_view::npos ? std::string_view() : dotted.substr(dot + 1);
  }
  return node;
}

// "https://host:1/ev?x" -> "/ev?x"; a text without a scheme is all path.
std::string PathOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  // An empty text stays empty, and "ev" becomes "/ev", so that it can be joined to a base.
  if (scheme == std::string::npos) return url.empty() || url.front() == '/' ? url : "/" + url;
  // The search starts after the "://", whose slashes would otherwise be found first. A host
  // followed directly by "?x" gives "?x"; a host alone gives an empty path.
  const std::size_t path = url.find_first_of("/?#", scheme + 3);
  return path == std::string::npos ? std::string() : url.substr(path);
}

// The simulated network's behaviour: each field optional (its default stays), a field of the wrong kind
// is logged and ignored.
void ReadAdsNetwork(const nlohmann::json& root, const std::string& sourceName,
                    engine::platform::MediationNetworkSettings& network) {
  const nlohmann::json* section = Find(root, "ads.network");
  // The section is optional, so its absence is not logged.
  if (section == nullptr) return;
  if (!section->is_object()) {
    engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"ads.network\" is not an object; defaults apply");
    return;
  }
  // `out` is written only after the checks, so a missing or mistyped field keeps the default it
  // came with. Whole numbers pass as well as decimals.
  auto number = [&](const char* key, double& out) {
    auto found = section->find(key);
    if (found == section->end()) return;
    if (!found->is_number()) {
      engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"ads.network." + key + "\" is not a number");
      return;
    }
    out = found->get<double>();
  };
  auto flag = [&](const char* key, bool& out) {
    auto found = section->find(key);
    if (found == section->end()) return;
    if (!found->is_boolean()) {
      engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"ads.network." + key + "\" is not true or false");
      return;
    }
    out = found->get<bool>();
  };
  number("initializeSeconds", network.initializeSeconds);
  flag("consentApplies", network.consentApplies);
  number("fillRate", network.fillRate);
  number("loadLatencyMinSeconds", network.loadLatencyMinSeconds);
  number("loadLatencyMaxSeconds", network.loadLatencyMaxSeconds);
  number("displayFailureRate", network.displayFailureRate);
  number("interstitialSeconds", network.interstitialSeconds);
  number("rewardedSeconds", network.rewardedSeconds);
  number("closableAfterSeconds", network.closableAfterSeconds);
  number("bannerRetrySeconds", network.bannerRetrySeconds);
  flag("answers", network.answers);
  flag("duplicateCallbacks", network.duplicateCallbacks);
}

}  // namespace

DeploymentSettings DeploymentSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("[DeploymentSettings] Cannot read " + path +
                       "; every endpoint and key stays empty, nothing will be sent");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The path goes along as the source name for the log messages.
  return Parse(text.str(), path);
}

DeploymentSettings DeploymentSettings::Parse(const std::string& text, const std::string& sourceName) {
  DeploymentSettings settings;
  // With exceptions turned off, broken text gives a discarded value instead of throwing. The
  // object test also turns away valid JSON of another shape, such as a list.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Error("[DeploymentSettings] " + sourceName +
                       " is not a JSON object; every endpoint and key stays empty, nothing will be sent");
    return settings;
  }
  for (const Field& field : kFields) {
    const nlohmann::json* value = Find(root, field.path);
    if (value == nullptr || !value->is_string()) {
      // The field's name only: its value may be a key.
      engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"" + field.path +
                         "\" is missing or not text; it stays empty");
      continue;
    }
    settings.*field.member = value->get<std::string>();
  }
  // Leaving here logs one error for a file without ads, where the code below would log seven: the
  // SDK key and two platform ids for each of three placements.
  if (Find(root, "ads") == nullptr) {
    engine::Log::Error("[DeploymentSettings] " + sourceName + " has no \"ads\" section; no ad will show");
    return settings;
  }
  if (const nlohmann::json* key = Find(root, "ads.sdkKey"); key != nullptr && key->is_string()) {
    settings.adsSdkKey = key->get<std::string>();
  } else {
    engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"ads.sdkKey\" is missing or not text; no ad will show");
  }
  for (const AdUnitField& field : kAdUnitFields) {
    // Each platform's id is read on its own, so a missing "ios" leaves the "android" one of the
    // same placement in place.
    for (const char* platform : {"android", "ios"}) {
      const std::string path = std::string(field.path) + "." + platform;
      const nlohmann::json* value = Find(root, path);
      if (value == nullptr || !value->is_string()) {
        engine::Log::Error("[DeploymentSettings] " + sourceName + ": \"" + path +
                           "\" is missing or not text; that placement shows no ads");
        continue;
      }
      DeploymentSettings::AdUnitIds& ids = settings.*field.member;
      (std::string_view(platform) == "android" ? ids.android : ids.ios) = value->get<std::string>();
    }
  }
  ReadAdsNetwork(root, sourceName, settings.adsNetwork);
  return settings;
}

DeploymentSettings DeploymentSettings::WithCollector(const std::string& baseUrl) const {
  // PathOf may give a path with a leading slash, so those at the end of the base go: "base/" and
  // "/ev" would otherwise join as "base//ev".
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Works on a copy: keys, store ids and ad settings carry over, and this object stays as it is.
  DeploymentSettings moved = *this;
  for (std::string* url :
       {&moved.eventUrlDevelopment, &moved.eventUrlProduction, &moved.pingUrlDevelopment,
        &moved.pingUrlProduction, &moved.adTrackingBaseUrlDevelopment, &moved.adTrackingBaseUrlProduction}) {
    // An endpoint left empty stays empty; adding the base would turn an unset endpoint into one
    // that looks configured.
    if (!url->empty()) *url = base + PathOf(*url);
  }
  return moved;
}

}  // namespace pellora
