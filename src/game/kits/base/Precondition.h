// Argument checks of the maker's kits, each failing with std::invalid_argument and a fixed
// English message.
//
// What "null" means: an "object" is a pointer or a class comparable with nullptr, and it is null when
// it compares equal to nullptr: raw pointers (const char* too), std::unique_ptr, std::shared_ptr,
// std::function (empty) and std::nullptr_t; an array (a string literal) is never null. Other types
// (values, std::string and other text classes, std::weak_ptr, std::optional)
// are not objects here and do not compile; check them with CheckIsTrue or CheckNeitherNullOrEmpty.
//
// Overloads: CheckNotNull(o, message) takes two arguments whose second is text; every other call with
// a text first and one or more objects after it is CheckNotNull(origin, objs...). CheckNotNull(charPointer,
// "text") is therefore the (o, message) form.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace pellora {

// Pointers, std::nullptr_t, arrays (never null, e.g. a string literal), and classes comparable with
// nullptr other than text (std::string compares with nullptr through const char*, which would read a
// null pointer).
template <typename T>
concept NullableObject =
    std::is_pointer_v<T> || std::is_member_pointer_v<T> || std::is_null_pointer_v<T> || std::is_array_v<T> ||
    (std::is_class_v<T> && !std::is_convertible_v<const T&, std::string_view> && requires(const T& o) {
      { o == nullptr } -> std::convertible_to<bool>;
    });

template <typename T>
concept PreconditionText = std::is_convertible_v<const T&, std::string_view>;

class Precondition {
 public:
  // "Object is null"
  template <NullableObject T>
  static void CheckNotNull(const T& o) {
    if (IsNull(o)) Fail("Object is null");
  }

  // `errorMessage`
  template <NullableObject T, PreconditionText M>
  static void CheckNotNull(const T& o, const M& errorMessage) {
    if (IsNull(o)) Fail(std::string_view(errorMessage));
  }

  // "object is null, index = " + index + ", origin = " + origin, for the first null object (index from 0).
  template <PreconditionText O, NullableObject... Objs>
    requires(sizeof...(Objs) >= 1 && !(sizeof...(Objs) == 1 && (PreconditionText<Objs> && ...)))
  static void CheckNotNull(const O& origin, const Objs&... objs) {
    std::size_t index = 0;
    auto check = [&](const auto& o) {
      if (IsNull(o)) FailNullAt(index, std::string_view(origin));
      ++index;
    };
    (check(objs), ...);  // left to right, stops at the first null
  }

  // `errorMessage` when `text` is null or empty.
  static void CheckNeitherNullOrEmpty(const char* text, std::string_view errorMessage);
  static void CheckNeitherNullOrEmpty(std::string_view text, std::string_view errorMessage);
  static void CheckNeitherNullOrEmpty(const std::string& text, std::string_view errorMessage);
  static void CheckNeitherNullOrEmpty(const std::optional<std::string>& text, std::string_view errorMessage);

  // "operation should be true"
  static void CheckIsTrue(bool b);
  // `errorMessage`
  static void CheckIsTrue(bool b, std::string_view errorMessage);

 private:
  template <typename T>
  static bool IsNull(const T& o) {
    if constexpr (std::is_array_v<T>) {
      return false;
    } else {
      return static_cast<bool>(o == nullptr);
    }
  }
  [[noreturn]] static void Fail(std::string_view message);
  [[noreturn]] static void FailNullAt(std::size_t index, std::string_view origin);
};

}  // namespace pellora
