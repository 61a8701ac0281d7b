// Custom text names for enumeration members, for enums whose wire or display names differ from their
// identifiers. An enumeration opts in with a constexpr table:
//
//   template <> struct EnumCustomStringNames<EHubType> {
//     static constexpr EnumCustomStringName<EHubType> table[] = {{EHubType::STATION, "station"}};
//   };
//
// GetCustomName(EHubType::STATION) is then "station"; members without an entry have no custom name.
#pragma once

#include <optional>
#include <string_view>

namespace pellora {

template <typename E>
struct EnumCustomStringName {
  E member;
  std::string_view customName;
};

// Specialise with a `table` as above.
template <typename E>
struct EnumCustomStringNames;

template <typename E>
constexpr std::optional<std::string_view> GetCustomName(E member) {
  for (const EnumCustomStringName<E>& entry : EnumCustomStringNames<E>::table) {
    if (entry.member == member) return entry.customName;
  }
  return std::nullopt;
}

template <typename E>
constexpr std::optional<E> FromCustomName(std::string_view customName) {
  for (const EnumCustomStringName<E>& entry : EnumCustomStringNames<E>::table) {
    if (entry.customName == customName) return entry.member;
  }
  return std::nullopt;
}

}  // namespace pellora
