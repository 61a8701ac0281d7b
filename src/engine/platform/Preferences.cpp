#include "engine/platform/Preferences.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFiles.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform {
namespace {

using Value = std::variant<std::int64_t, double, std::string>;

struct State {
  bool loaded = false;
  bool dirty = false;
  std::string path;
  std::map<std::string, Value> values;
};

State& Get() {
  static State state;
  std::string path = DataFolder::PersistentDataPath() + "/" + Preferences::kFileName;
  if (!state.loaded || state.path != path) {
    state = State{};
    state.loaded = true;
    state.path = path;
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
      if (!doc.is_object()) {
        // Kept aside before the next save writes over it.
        std::string why;
        const std::string kept = DamagedFiles::KeepAside(path, &why);
        Log::Error("[Preferences] Cannot read " + path + "; starting with no preferences" +
                   (kept.empty() ? " (no copy could be kept: " + why + ")" : "; the file is kept as " + kept));
      } else {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
          // An unsigned number beyond the int64 range is kept as a float, not wrapped round to a negative.
          if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            state.values[it.key()] = it->get<double>();
          } else if (it->is_number_integer()) {
            state.values[it.key()] = it->get<std::int64_t>();
          } else if (it->is_number()) {
            state.values[it.key()] = it->get<double>();
          } else if (it->is_string()) {
            state.values[it.key()] = it->get<std::string>();
          } else {
            Log::Warning("[Preferences] Ignoring the preference " + it.key() + " of an unknown kind");
          }
        }
      }
    }
  }
  return state;
}

void Set(const std::string& key, Value value) {
  State& s = Get();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

const char* Preferences::kFileName = "preferences.json";

bool Preferences::HasKey(const std::string& key) { return Get().values.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  if (Get().values.erase(key) != 0) Get().dirty = true;
}

void Preferences::DeleteAll() {
  if (!Get().values.empty()) Get().dirty = true;
  Get().values.clear();
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
  auto& values = Get().values;
  auto it = values.find(key);
  if (it == values.end() || !std::holds_alternative<std::int64_t>(it->second)) return defaultValue;
  const std::int64_t value = std::get<std::int64_t>(it->second);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    Log::Error("[Preferences] The preference " + key + " holds " + std::to_string(value) +
               ", beyond the range of an int; the default is used");
    return defaultValue;
  }
  return static_cast<int>(value);
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, static_cast<std::int64_t>(value)); }

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  auto& values = Get().values;
  auto it = values.find(key);
  if (it == values.end() || !std::holds_alternative<double>(it->second)) return defaultValue;
  const double value = std::get<double>(it->second);
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    Log::Error("[Preferences] The preference " + key + " holds " + std::to_string(value) +
               ", beyond the range of a float; the default is used");
    return defaultValue;
  }
  return static_cast<float>(value);
}

void Preferences::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("[Preferences] Refusing to store a non-finite number under " + key);
    return;
  }
  Set(key, static_cast<double>(value));
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  auto& values = Get().values;
  auto it = values.find(key);
  if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}

void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Preferences::Save() {
  State& s = Get();
  if (!s.dirty) return true;
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& entry : s.values) {
    const std::string& key = entry.first;
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  std::string text;
  try {
    text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const nlohmann::json::exception& e) {
    Log::Error(std::string("[Preferences] Cannot write the preferences: ") + e.what());
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(s.path, text, &error)) {
    Log::Error("[Preferences] Cannot save " + s.path + ": " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

void Preferences::Reload() { Get().loaded = false; }

}  // namespace engine::platform
