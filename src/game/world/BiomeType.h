// The biomes of the worlds. The numeric order matters: a newly reached biome is recorded only when its
// value is greater than the last one recorded. Saves keep biomes by their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pellora {

enum class BiomeType : std::int32_t {
  Forest = 0,
  Sand = 1,
  Snow = 2,
  Western = 3,
  Island = 4,
  Chocolat = 5,
  Cake = 6,
  Burger = 7,
  Fruit = 8,
  Candy = 9,
  Hub = 10,
  Greenland = 11,
  Jungle = 12,
  Swamp = 13,
};

// The enum name ("Forest"); the number in decimal for a value without a name.
std::string BiomeTypeName(BiomeType type);
// The biome of that exact name, or nothing.
std::optional<BiomeType> ParseBiomeType(std::string_view name);

}  // namespace pellora
