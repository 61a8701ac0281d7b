// The contract of a key-value save store. The virtual operations keep their historical order.
//
// Values are of four kinds: boolean, 64-bit integer, 64-bit float, string (a string may be null).
// The int and float operations never convert into each other; see KeyValueJsonStore for the file side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace pellora {

class IKeyValueStore {
 public:
  template <typename T>
  using Getter = std::function<T()>;

  virtual ~IKeyValueStore() = default;

  // 1-4
  virtual bool Contains(const std::string& key) const = 0;
  virtual void Remove(const std::string& key) = 0;
  virtual void Clear() = 0;
  virtual void Flush() = 0;

  // 5-8. A stored null string is of the string kind and reads as the empty string (C++ strings have
  // no null); SetString(key, std::nullopt) stores a null string, written as JSON null.
  virtual std::string GetString(const std::string& key) const = 0;
  virtual std::string GetStringOrDefault(const std::string& key, const std::string& defaultValue) const = 0;
  virtual std::string GetStringOrDefault(const std::string& key, const Getter<std::string>& getter) const = 0;
  virtual void SetString(const std::string& key, std::optional<std::string> value) = 0;

  // 9-12
  virtual bool GetBool(const std::string& key) const = 0;
  virtual bool GetBoolOrDefault(const std::string& key, bool defaultValue) const = 0;
  virtual bool GetBoolOrDefault(const std::string& key, const Getter<bool>& getter) const = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;

  // 13-16. Stored as a 64-bit integer; read back narrowed to 32 bits by truncation.
  virtual std::int32_t GetInt(const std::string& key) const = 0;
  virtual std::int32_t GetIntOrDefault(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual std::int32_t GetIntOrDefault(const std::string& key, const Getter<std::int32_t>& getter) const = 0;
  virtual void SetInt(const std::string& key, std::int32_t value) = 0;

  // 17-20. Stored as a 64-bit float; read back narrowed to float.
  virtual float GetFloat(const std::string& key) const = 0;
  virtual float GetFloatOrDefault(const std::string& key, float defaultValue) const = 0;
  virtual float GetFloatOrDefault(const std::string& key, const Getter<float>& getter) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  // A capture-less lambda converts both to Getter<bool> and (through a function pointer) to bool, which
  // makes GetBoolOrDefault(key, [] { ... }) ambiguous; this overload takes any callable and wins.
  template <typename F>
    requires(std::is_invocable_r_v<bool, F&> && !std::is_same_v<std::remove_cvref_t<F>, Getter<bool>>)
  bool GetBoolOrDefault(const std::string& key, F&& getter) const {
    return GetBoolOrDefault(key, Getter<bool>(std::forward<F>(getter)));
  }
};

}  // namespace pellora
