#include "game/app/DeploymentSettings.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace pellora {
namespace {

struct Field {
  const char* path;  // dotted, as in the file
  std::string DeploymentSettings::*member;
};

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

const nlohmann::json* Find(const nlohmann::json& root, std::string_view dotted) {
  const nlohmann::json* node = &root;
  while (!dotted.empty()) {
    const std::size_t dot = dotted.find('.');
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
  if (scheme == std::string::npos) return url.empty() || url.front() == '/' ? url : "/" + url;
  const std::size_t path = url.find_first_of("/?#", scheme + 3);
  return path == std::string::npos ? std::string() : url.substr(path);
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
  return Parse(text.str(), path);
}

DeploymentSettings DeploymentSettings::Parse(const std::string& text, const std::string& sourceName) {
  DeploymentSettings settings;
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
  return settings;
}

DeploymentSettings DeploymentSettings::WithCollector(const std::string& baseUrl) const {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  DeploymentSettings moved = *this;
  for (std::string* url :
       {&moved.eventUrlDevelopment, &moved.eventUrlProduction, &moved.pingUrlDevelopment,
        &moved.pingUrlProduction, &moved.adTrackingBaseUrlDevelopment, &moved.adTrackingBaseUrlProduction}) {
    if (!url->empty()) *url = base + PathOf(*url);
  }
  return moved;
}

}  // namespace pellora
