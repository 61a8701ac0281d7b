// libFuzzer target for the preferences file: arbitrary bytes as "preferences.json". Built and run by
// scripts/fuzz, outside the CMake build.
//
// Each input is written to the data folder and the preferences reloaded from it; every member the file
// holds (when it is a JSON object) is read as an int, a float and a string, one preference is set and the
// file saved, and a reload must give back the same values. A crash, a sanitizer report, an exception, a
// failed save or a changed value is a finding.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

namespace {

using engine::platform::Preferences;

std::string& DataDir() {
  static std::string dir;
  return dir;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "PreferencesFuzz finding: %s\n", what.c_str());
  std::abort();
}

std::string MakeDataDir() {
  const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/pellora-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Finding("mkdtemp failed in " + base);
  return pattern;
}

void RemoveDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

struct Read {
  int i;
  float f;
  std::string s;
  bool has;
};

Read ReadAll(const std::string& key) {
  return Read{Preferences::GetInt(key, -7), Preferences::GetFloat(key, -7.5f), Preferences::GetString(key, "\x01"),
              Preferences::HasKey(key)};
}

bool Same(const Read& a, const Read& b) {
  return a.i == b.i && std::memcmp(&a.f, &b.f, sizeof a.f) == 0 && a.s == b.s && a.has == b.has;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetConsoleEnabled(false);
  DataDir() = MakeDataDir();
  engine::platform::DataFolder::SetPersistentDataPath(DataDir());
  std::atexit(RemoveDataDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(DataDir() + "/" + Preferences::kFileName, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Finding("cannot write the input file");
  }
  Preferences::Reload();

  std::vector<std::string> keys{"", "missing", "Headless_Runs"};
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) {
    for (auto it = doc.begin(); it != doc.end() && keys.size() < 64; ++it) keys.push_back(it.key());
  }
  std::vector<Read> before;
  for (const std::string& key : keys) before.push_back(ReadAll(key));

  Preferences::SetString("__fuzz_marker", "x");
  if (!Preferences::Save()) Finding("saving the preferences read failed");
  Preferences::Reload();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "__fuzz_marker") continue;
    if (!Same(before[i], ReadAll(keys[i]))) Finding("the round trip changed the preference '" + keys[i] + "'");
  }
  if (Preferences::GetString("__fuzz_marker") != "x") Finding("the saved preference was lost");
  Preferences::DeleteAll();
  if (!Preferences::Save()) Finding("saving no preferences failed");
  return 0;
}
