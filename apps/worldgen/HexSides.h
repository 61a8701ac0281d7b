// The six sides of a hexagonal tile on the doubled-column grid, in the order of the game's side enum,
// with the grid offset of the neighbour across each; every statement that looks at neighbours uses them.
#pragma once

#include <utility>

namespace worldgen {

struct Side {
  const char* name;
  int dx;
  int dy;
};

inline constexpr Side kSides[] = {{"TOP_LEFT", -1, 1}, {"TOP_RIGHT", 1, 1},     {"LEFT", -2, 0},
                                  {"RIGHT", 2, 0},     {"BOTTOM_LEFT", -1, -1}, {"BOTTOM_RIGHT", 1, -1}};

// The index in kSides of the side of `from` that faces its neighbour `to`; -1 when they are not neighbours.
inline int SideTowards(const std::pair<int, int>& from, const std::pair<int, int>& to) {
  for (int s = 0; s < 6; ++s) {
    if (from.first + kSides[s].dx == to.first && from.second + kSides[s].dy == to.second) return s;
  }
  return -1;
}

}  // namespace worldgen
