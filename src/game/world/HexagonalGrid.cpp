/*
 * Converts between world x-z points and hexagon cells. ToFractionalHex turns a point into
 * fractional cube coordinates, which Round snaps to a cell; the two ToCartesian overloads go the
 * other way, from a cell to its centre. Both directions use the same size and origin, so a round
 * trip holds only within one grid.
 */
#include "game/world/HexagonalGrid.h"

#include <cmath>

#include <fmt/format.h>

namespace pellora {

namespace {
// Nearest integer with halves to even (the default rounding mode).
int RoundHalfEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}
}  // namespace

HexagonalGrid::Hex HexagonalGrid::FractionalHex::Round() const {
  int q = RoundHalfEven(Q);
  int r = RoundHalfEven(R);
  int s = RoundHalfEven(S);
  const float dQ = std::fabs(static_cast<float>(q) - Q);
  const float dR = std::fabs(static_cast<float>(r) - R);
  const float dS = std::fabs(static_cast<float>(s) - S);
  // Rounding each coordinate alone can break the zero sum: (0.4, 0.4, -0.8) rounds to (0, 0, -1).
  // R's error of 0.4 exceeds S's 0.2, so R is rebuilt and the cell is (0, 1, -1).
  if (dQ > dR && dQ > dS) {
    q = -r - s;
  } else if (dR > dS) {
    r = -q - s;
  } else {
    s = -q - r;
  }
  return Hex(q, r, s);
}

std::string HexagonalGrid::Hex::ToString() const {
  return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "Q", Q, "R", R, "S", S);
}

std::string HexagonalGrid::FractionalHex::ToString() const {
  return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "Q", Q, "R", R, "S", S);
}

std::string HexagonalGrid::Brick::ToString() const {
  return fmt::format("{0}: {1}, {2}: {3}", "Col", Col, "Row", Row);
}

std::string HexagonalGrid::ToString() const {
  return fmt::format("{0}: ({1}, {2}), {3}: ({4}, {5})", "_size", size.x, size.y, "_origin", origin.x,
                     origin.y);
}

HexagonalGrid HexagonalGrid::FromDistancesBetweenCenters(float horizontalDist, float verticalDist,
                                                         glm::vec2 origin) {
  return HexagonalGrid({horizontalDist * SqrtThree / 3.0f, verticalDist * 2.0f / 3.0f}, origin);
}

glm::vec2 HexagonalGrid::ToCartesian(const Hex& hex) const {
  const float x =
      (SqrtThree * static_cast<float>(hex.Q) + SqrtThree / 2.0f * static_cast<float>(hex.R)) * size.x;
  const float z = 1.5f * static_cast<float>(hex.R) * size.y;
  return {x + origin.x, z + origin.y};
}

glm::vec2 HexagonalGrid::ToCartesian(const Brick& brick) const {
  const float x = static_cast<float>(brick.Col) * (SqrtThree / 2.0f) * size.x;
  const float z = static_cast<float>(brick.Row) * 1.5f * size.y;
  return {x + origin.x, z + origin.y};
}

// Solves the Hex overload of ToCartesian for q and r: pz equals 1.5 * r, so pz / 3 takes off the
// half-cell shift that each row adds to x.
HexagonalGrid::FractionalHex HexagonalGrid::ToFractionalHex(glm::vec2 point) const {
  const float pz = (point.y - origin.y) / size.y;
  const float q = (point.x - origin.x) / size.x * (SqrtThree / 3.0f) - pz / 3.0f;
  const float r = pz * 2.0f / 3.0f;
  return FractionalHex(q, r, -q - r);
}

}  // namespace pellora
