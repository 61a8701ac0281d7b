#include "engine/platform/Preferences.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFiles.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"

namespace engine::platform {
namespace {

using Value = std::variant<std::int64_t, double, std::string>;

// Appends `text` as a JSON string: plain printable ASCII as it stands, anything else through the JSON
// writer (escapes, and invalid UTF-8 replaced).
void AppendJsonText(std::string& out, const std::string& text) {
  bool plain = true;
  for (char c : text) plain = plain && c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
  if (plain) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct State {
  bool loaded = false;
  bool dirty = false;
  std::string path;
  std::unique_ptr<FileSlot> slot;  // the file's slot of the writer, made at the first save
  std::map<std::string, Value> values;
  std::string text;  // the last save's text, its buffer kept for the next one
};

// Whether `path` is the preferences file of `folder` (compared in place: Get runs on every read and save).
bool IsFileOf(const std::string& path, const std::string& folder) {
  const std::string_view name = Preferences::kFileName;
  return path.size() == folder.size() + 1 + name.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/' && path.compare(folder.size() + 1, name.size(), name) == 0;
}

State& Get() {
  static State state;
  const std::string& folder = DataFolder::PersistentDataPath();
  if (!state.loaded || !IsFileOf(state.path, folder)) {
    const std::string path = folder + "/" + Preferences::kFileName;
    FileWriter::Drain();  // a save handed to the writer is read back as written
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

// The compact form of the JSON writer (keys in the map's order, invalid UTF-8 replaced), written into the
// kept buffer so that a save allocates nothing once the buffer has grown.
bool Preferences::Save() {
  State& s = Get();
  if (!s.dirty) return true;
  std::string& text = s.text;
  text.clear();
  text += '{';
  try {
    for (const auto& [key, value] : s.values) {
      if (text.size() > 1) text += ',';
      AppendJsonText(text, key);
      text += ':';
      if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, *integer);
        text.append(digits, written.ptr);
      } else if (const auto* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number)) {
          text += "null";  // as the JSON writer has it; SetFloat refuses such values
          continue;
        }
        char digits[64];
        text.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, *number));
      } else {
        AppendJsonText(text, std::get<std::string>(value));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    Log::Error(std::string("[Preferences] Cannot write the preferences: ") + e.what());
    return false;
  }
  text += '}';
  if (!s.slot) {
    s.slot = std::make_unique<FileSlot>(s.path, [path = s.path](const std::string& why) {
      Log::Error("[Preferences] Cannot save " + path + ": " + why);
    });
  }
  std::string error;
  if (!s.slot->Write(text, &error)) {
    Log::Error("[Preferences] Cannot save " + s.path + ": " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

void Preferences::Reload() { Get().loaded = false; }

}  // namespace engine::platform
