// libFuzzer target for the key-value JSON store: arbitrary bytes as the content of a save
// file. Built and run by scripts/fuzz, outside the CMake build.
//
// Each input is written to <data folder>/fuzz.json; a store is opened on it, every key it read is read
// back through every typed operation, one value is changed and the store flushed, and a second store
// opened on the written file must hold exactly the same values, in the same order, without logging
// anything. A crash, a sanitizer report, an unexpected exception or a broken round trip is a finding.
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/save/StoreErrors.h"

namespace {

using pellora::InvalidCastException;
using pellora::KeyNotFoundException;
using pellora::KeyValueJsonStore;
using pellora::StoreValue;

constexpr const char* kName = "fuzz";
constexpr const char* kMarker = "__fuzz_marker";

std::string& DataDir() {
  static std::string dir;
  return dir;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "KeyValueStoreFuzz finding: %s\n", what.c_str());
  std::abort();
}

// A fresh folder on a memory file system when there is one (the store fsyncs every write).
std::string MakeDataDir() {
  std::string base;
  if (const char* env = std::getenv("PELLORA_FUZZ_DATA_DIR"); env != nullptr && *env != '\0') {
    base = env;
  } else if (std::filesystem::is_directory("/dev/shm")) {
    base = "/dev/shm";
  } else {
    base = std::filesystem::temp_directory_path().string();
  }
  std::string pattern = base + "/pellora-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Finding("mkdtemp failed in " + base);
  return pattern;
}

void RemoveDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

// Calls `read`; only the store's own two errors may come out, and only as `expected` says.
template <typename F>
bool ThrowsStoreError(F&& read) {
  try {
    read();
    return false;
  } catch (const KeyNotFoundException&) {
    return true;
  } catch (const InvalidCastException&) {
    return true;
  }
}

void ExerciseReads(const KeyValueJsonStore& store, const std::string& key) {
  std::optional<StoreValue> value = store.GetValue(key);
  if (value.has_value() != store.Contains(key)) Finding("Contains and GetValue disagree");
  std::size_t kind = value.has_value() ? value->index() : std::variant_npos;

  // Exactly the read of the stored kind succeeds, when the value fits the type read (an int32, a float).
  bool fits = value.has_value();
  if (kind == 1) {
    const std::int64_t n = std::get<std::int64_t>(*value);
    fits = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
  } else if (kind == 2) {
    const double d = std::get<double>(*value);
    fits = !std::isfinite(d) || std::fabs(d) < 0x1.ffffffp127;
  }
  bool stringFails = ThrowsStoreError([&] { (void)store.GetString(key); });
  bool boolFails = ThrowsStoreError([&] { (void)store.GetBool(key); });
  bool intFails = ThrowsStoreError([&] { (void)store.GetInt(key); });
  bool floatFails = ThrowsStoreError([&] { (void)store.GetFloat(key); });
  if (stringFails != (kind != 3) || boolFails != (kind != 0) || intFails != (kind != 1 || !fits) ||
      floatFails != (kind != 2 || !fits)) {
    Finding("typed reads disagree with the stored kind");
  }

  int getterCalls = 0;
  (void)store.GetStringOrDefault(key, "default");
  (void)store.GetStringOrDefault(key, [&] { return ++getterCalls, std::string("g"); });
  (void)store.GetBoolOrDefault(key, true);
  (void)store.GetBoolOrDefault(key, [&] { return ++getterCalls, false; });
  (void)store.GetIntOrDefault(key, 7);
  (void)store.GetIntOrDefault(key, [&] { return ++getterCalls, 8; });
  (void)store.GetFloatOrDefault(key, 0.5f);
  (void)store.GetFloatOrDefault(key, [&] { return ++getterCalls, 1.5f; });
  if (getterCalls != (fits ? 3 : 4)) Finding("a getter was called when not needed, or not called");

  if (value.has_value()) {
    (void)pellora::StoreValueText(*value);
    (void)pellora::StoreValueKindName(*value);
  }
}

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a)) {
    double y = std::get<double>(b);
    return std::memcmp(x, &y, sizeof y) == 0;  // bit for bit: -0.0 stays -0.0
  }
  return a == b;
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
  const std::string path = DataDir() + "/" + kName + ".json";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Finding("cannot write the input file");
  }

  KeyValueJsonStore store(kName);
  std::vector<std::string> keys = store.Keys();
  if (keys.size() != store.Size()) Finding("Keys and Size disagree");
  for (const std::string& key : keys) ExerciseReads(store, key);
  ExerciseReads(store, "");
  ExerciseReads(store, "missing key");

  // What the file must hold after a flush: the values read, in order, and the marker.
  std::vector<std::pair<std::string, StoreValue>> expected;
  for (const std::string& key : keys) expected.emplace_back(key, *store.GetValue(key));
  store.SetBool(kMarker, true);
  bool markerFound = false;
  for (auto& [key, value] : expected) {
    if (key == kMarker) {
      value = StoreValue(true);
      markerFound = true;
    }
  }
  if (!markerFound) expected.emplace_back(kMarker, StoreValue(true));

  {
    engine::LogCapture log;
    store.Flush();
    if (!log.Entries().empty()) Finding("flushing values that were read logged: " + log.Entries()[0].message);
    if (store.FlushNeeded()) Finding("flushNeeded after a flush");
  }
  {
    engine::LogCapture log;
    KeyValueJsonStore reopened(kName);
    if (!log.Entries().empty()) Finding("re-reading a written file logged: " + log.Entries()[0].message);
    if (reopened.Keys().size() != expected.size()) Finding("the round trip changed the number of keys");
    std::vector<std::string> reopenedKeys = reopened.Keys();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (reopenedKeys[i] != expected[i].first) Finding("the round trip changed the order of the keys");
      if (!SameValue(*reopened.GetValue(expected[i].first), expected[i].second)) {
        Finding("the round trip changed the value of key '" + expected[i].first + "'");
      }
    }
    // Removing, flushing and clearing never fail either.
    if (!reopenedKeys.empty()) reopened.Remove(reopenedKeys.front());
    reopened.Flush();
    reopened.Clear();
    if (KeyValueJsonStore::Exists(kName)) Finding("Clear left the file");
  }
  return 0;
}
