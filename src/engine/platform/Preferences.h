// Small key-value preferences of the application (flags, dates, identifiers), kept in memory and stored
// in "preferences.json" in the persistent data folder when Save is called (and nowhere else). Values are
// ints, floats or strings; reading a key as another kind gives the default.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine::platform {

class Preferences {
 public:
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);

  // Writes the file when something changed since the last save; returns false (and logs) on failure.
  static bool Save();
  // Forgets what is in memory; the next read loads the file of the current data folder again.
  static void Reload();

  static const char* kFileName;
};

}  // namespace engine::platform
