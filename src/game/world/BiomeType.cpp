/*
 * Translates biomes to and from their names through one table, so both directions agree.
 */
#include "game/world/BiomeType.h"

#include <string>
#include <utility>

namespace pellora {

namespace {
// These names are written to saves, so changing one makes older entries unreadable. They must not
// contain '_', which GameDataManager uses to separate them in its biome list.
constexpr std::pair<const char*, BiomeType> kNames[] = {
    {"Forest", BiomeType::Forest},   {"Sand", BiomeType::Sand},     {"Snow", BiomeType::Snow},
    {"Western", BiomeType::Western}, {"Island", BiomeType::Island}, {"Chocolat", BiomeType::Chocolat},
    {"Cake", BiomeType::Cake},       {"Burger", BiomeType::Burger}, {"Fruit", BiomeType::Fruit},
    {"Candy", BiomeType::Candy},     {"Hub", BiomeType::Hub},       {"Greenland", BiomeType::Greenland},
    {"Jungle", BiomeType::Jungle},   {"Swamp", BiomeType::Swamp},
};
}  // namespace

std::string BiomeTypeName(BiomeType type) {
  for (const auto& [name, value] : kNames) {
    if (value == type) return name;
  }
  // The number does not convert back: 99 becomes "99", which ParseBiomeType rejects.
  return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<BiomeType> ParseBiomeType(std::string_view text) {
  for (const auto& [name, value] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace pellora
