// The kind of ground under the character, read from the tag of the walkable collider ahead of it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellora {

enum class GroundType : std::int32_t { Land = 0, Water = 1, Cascade = 2 };

// "Water" and "Cascade" name their kinds; every other tag is land.
inline GroundType GroundTypeFromTag(std::string_view tag) {
  if (tag == "Water") return GroundType::Water;
  if (tag == "Cascade") return GroundType::Cascade;
  return GroundType::Land;
}

}  // namespace pellora
