// The whole-file JSON key-value store behind every save file.
//
// The file is read into memory at construction; reads and writes are served from memory; Flush writes
// the whole map back, only when something changed since the last flush. Read and write failures are
// logged and absorbed: a damaged file costs its contents but never stops the game.
//
// File format: one compact JSON object, members in insertion order; booleans, integers, floats
// (always with a decimal point or an exponent: 5 is written 5.0), strings and null (a null string),
// e.g. {"a":3,"b":2.0,"c":true,"d":"x","e":null}.
//
// Behaviour in the corner cases (tested in tests/game/save):
// - The write goes through engine::platform::WriteFileAtomically (temporary file, fsync, rename), not
//   create-or-truncate: a failed write leaves the previous file intact. The file format is unchanged.
// - A value JSON cannot represent (a NaN or infinite float, a key or string that is not valid UTF-8) is
//   left out of the file with one "Got an error when serializing" line; it stays in memory. NaN is
//   therefore never written as null (which would read back as a null string).
// - A member of the file whose value is an array or an object is left out with one "Got an error when
//   deserializing" line; the other members are kept. An integer outside the int64 range reads as a
//   float (any other number). A file that is not one JSON object (an array, a number, broken JSON) is
//   one "Cannot deserialize ..., reason=..." line and an empty store.
// - Every failure is one error line whose reason holds the underlying error (the "log the
//   error itself" is folded into that line), so that `not json` logs exactly one error.
// - Remove of a present key counts as a write (sets flushNeeded), so that the removal reaches the file.
//   Clear leaves flushNeeded as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/FileWriter.h"
#include "game/save/IKeyValueStore.h"

namespace pellora {

// One stored value: Boolean, Int64, Double or String (std::nullopt is a null string).
using StoreValue = std::variant<bool, std::int64_t, double, std::optional<std::string>>;

// "Boolean", "Int64", "Double" or "String".
const char* StoreValueKindName(const StoreValue& value);
// The value's text as used in error messages: True/False, decimal digits, the shortest round-trip form
// of a float (NaN, Infinity, -Infinity when not finite), the string itself (empty for null).
std::string StoreValueText(const StoreValue& value);

class KeyValueJsonStore : public IKeyValueStore {
 public:
  static constexpr std::string_view Extension = ".json";

  // Builds the path in the persistent data folder and reads the file; never writes.
  explicit KeyValueJsonStore(std::string filename, std::string_view extension = Extension);

  // Whether the file exists in the persistent data folder (without reading it).
  static bool Exists(std::string_view filename, std::string_view extension = Extension);

  bool Contains(const std::string& key) const override;
  void Remove(const std::string& key) override;
  void Clear() override;
  void Flush() override;

  std::string GetString(const std::string& key) const override;
  std::string GetStringOrDefault(const std::string& key, const std::string& defaultValue) const override;
  std::string GetStringOrDefault(const std::string& key, const Getter<std::string>& getter) const override;
  void SetString(const std::string& key, std::optional<std::string> value) override;

  using IKeyValueStore::GetBoolOrDefault;
  bool GetBool(const std::string& key) const override;
  bool GetBoolOrDefault(const std::string& key, bool defaultValue) const override;
  bool GetBoolOrDefault(const std::string& key, const Getter<bool>& getter) const override;
  void SetBool(const std::string& key, bool value) override;

  std::int32_t GetInt(const std::string& key) const override;
  std::int32_t GetIntOrDefault(const std::string& key, std::int32_t defaultValue) const override;
  std::int32_t GetIntOrDefault(const std::string& key, const Getter<std::int32_t>& getter) const override;
  void SetInt(const std::string& key, std::int32_t value) override;

  float GetFloat(const std::string& key) const override;
  float GetFloatOrDefault(const std::string& key, float defaultValue) const override;
  float GetFloatOrDefault(const std::string& key, const Getter<float>& getter) const override;
  void SetFloat(const std::string& key, float value) override;

  // Beyond the interface, for saves that inspect a whole store and for tests.
  const std::string& Filename() const { return filename_; }
  const std::string& Path() const { return path_; }
  bool FlushNeeded() const { return flushNeeded_; }
  std::size_t Size() const { return entries_.size(); }
  // The keys in the map's (insertion) order.
  std::vector<std::string> Keys() const;
  // The stored value of any kind, or nothing when the key is absent.
  std::optional<StoreValue> GetValue(const std::string& key) const;

 private:
  const StoreValue* Find(const std::string& key) const;
  void Put(const std::string& key, StoreValue value);
  // The stored value of kind T; KeyNotFoundException or InvalidCastException otherwise.
  template <typename T>
  const T& GetRequired(const std::string& key) const;
  // The stored value of kind T when it fits the type read; otherwise nothing, and a value of another kind
  // or beyond the type's range is logged and its file kept aside.
  template <typename T>
  const T* GetFitting(const std::string& key) const;
  [[noreturn]] void ThrowOutOfRange(const std::string& key, const char* type) const;
  // Copies the file aside once per store (engine/platform/DamagedFiles); the copy's path or empty.
  std::string KeepDamagedFile() const;

  void ReadFile();
  void WriteFile() const;

  std::string filename_;
  std::string path_;
  // The map, in insertion order, with an index by key.
  std::vector<std::pair<std::string, StoreValue>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
  bool flushNeeded_ = false;
  mutable std::string damagedCopy_;
  // The text of the next write, its buffer kept between writes so that a flush allocates nothing once it
  // has grown to the store's size, and the file's slot of the writer (at once, or in the background).
  mutable std::string writeBuffer_;
  mutable engine::platform::FileSlot slot_;
  mutable std::unordered_set<std::string> refusedKeys_;
};

}  // namespace pellora
