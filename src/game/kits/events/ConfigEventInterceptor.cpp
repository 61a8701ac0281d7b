/*
 * Collects the maps of all providers, validates them and writes them to the event as one JSON
 * column. Everything is checked before the column is put, so a malformed map throws without adding
 * it.
 */
#include "game/kits/events/ConfigEventInterceptor.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "game/kits/base/Precondition.h"

namespace pellora {
namespace {

// A linear search that returns the first match; nullopt means absent, while an empty value still
// counts as present.
std::optional<std::string> Lookup(const ConfigMap& map, const std::string& key) {
  for (const auto& [k, v] : map) {
    if (k == key) return v;
  }
  return std::nullopt;
}

}  // namespace

void ConfigEventInterceptor::AddConfigProvider(std::shared_ptr<EventColumnAdditionalDataProvider> provider) {
  Precondition::CheckNotNull(provider);
  providers_.push_back(std::move(provider));
}

// Each pair adds a trailing comma and space, trimmed before the closing brace; an empty map gives
// {}.
std::string ConfigEventInterceptor::MapText(const ConfigMap& map) {
  std::string text = "{";
  for (const auto& [k, v] : map) text += "\"" + k + "\" : \"" + v + "\", ";
  while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
  return text + "}";
}

void ConfigEventInterceptor::Intercept(Event::Builder& builder) {
  std::vector<const ConfigMap*> result;
  std::vector<ConfigMap> held;  // the providers_' answers, alive until the column is written
  for (const auto& provider : providers_) {
    for (ConfigMap& map : provider->GetAppConfigs()) held.push_back(std::move(map));
  }
  // Starts only once held is complete: result keeps pointers into it, which further growth could
  // invalidate.
  for (const ConfigMap& map : held) {
    // An empty map is skipped, not treated as malformed.
    if (map.empty()) continue;
    std::optional<std::string> key = Lookup(map, "key");
    if (!key) throw std::invalid_argument("Config should contains \"key\". " + MapText(map));
    if (!Lookup(map, "value"))
      throw std::invalid_argument("Config should contains \"value\". " + MapText(map));
    for (const ConfigMap* kept : result) {
      if (Lookup(*kept, "key") == key) throw std::invalid_argument("Config with key " + *key + " duplicated");
    }
    result.push_back(&map);
  }
  // The ordered type keeps members in the order they are inserted.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ConfigMap* map : result) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [k, v] : *map) object[k] = v;
    array.push_back(std::move(object));
  }
  // Invalid UTF-8 is replaced, where the default handler would throw.
  builder.Put("configs", array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace pellora
