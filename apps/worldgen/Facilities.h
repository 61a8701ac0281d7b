// The facility statements of a world description: buildings and bags placed on chosen tiles (converter,
// workshop, lootbag, magic-lootbag) and carry quests (a crate on one tile, the plinth it goes to on
// another). Parsed beside the other statements, built into the tiles' children.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldgen {

// A facility from the content templates, standing towards corner `corner` (0-5, counter-clockwise from
// +x) of its tile, facing the tile's centre.
struct FacilityPlacement {
  std::string kind;  // the statement: converter, workshop, lootbag or magic-lootbag
  std::string templateName;
  std::pair<int, int> cell;
  int corner = 0;
};

// A crate resting on `from` and the plinth on `to` that takes it; the plinth remembers the delivery.
struct CarryQuest {
  std::pair<int, int> from;
  std::pair<int, int> to;
  int fromCorner = 0;
  int toCorner = 0;
};

struct FacilityStatements {
  std::vector<FacilityPlacement> facilities;
  std::vector<CarryQuest> carries;
};

// Reads `words` when they are a facility statement: true when taken (with `error` set when faulty),
// false when the statement is another one. `cellKnown` tells whether a grid cell is a tile of the map.
bool ParseFacilityStatement(const std::vector<std::string>& words, FacilityStatements& statements,
                            const std::function<bool(int, int)>& cellKnown, std::string& error);

// Where the facilities of a tile stand, in tile coordinates, so that resources and props keep clear.
std::vector<std::pair<double, double>> FacilitySpots(const FacilityStatements& statements,
                                                     std::pair<int, int> cell, double tileRadius);

// Appends the facilities and carry-quest slots of `cell` to `children`. `tilePath` is the tile's path from
// the map's root (links between the two slots of a quest go through it); `pathOf` gives the path of
// another cell's top tile.
void AddFacilities(const FacilityStatements& statements, std::pair<int, int> cell, double tileRadius,
                   const std::function<std::string(std::pair<int, int>)>& pathOf,
                   nlohmann::ordered_json& children);

}  // namespace worldgen
