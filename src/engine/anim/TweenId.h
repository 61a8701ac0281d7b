// What a tween can be identified by for a later kill: a text ("halo_welcome_back"), a number, or an object
// (a window kills the tweens it started under its own scene object). Objects compare by address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class TweenId {
 public:
  TweenId() = default;
  TweenId(const char* text) : value_(std::string(text != nullptr ? text : "")) {}  // NOLINT
  TweenId(std::string text) : value_(std::move(text)) {}                           // NOLINT
  TweenId(std::string_view text) : value_(std::string(text)) {}                    // NOLINT
  template <class T, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
  TweenId(T* object) : value_(static_cast<const void*>(object)) {}  // NOLINT
  template <class N, class = std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>>
  TweenId(N number) : value_(static_cast<std::int64_t>(number)) {}  // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(value_); }
  friend bool operator==(const TweenId& a, const TweenId& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, std::int64_t, std::string, const void*> value_;
};

}  // namespace engine
