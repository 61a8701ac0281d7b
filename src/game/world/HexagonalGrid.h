// The mathematics of a map's hexagonal grid: pointy-top hexagons in the x-z plane, in cube coordinates
// (Hex), fractional cube coordinates (FractionalHex) and the doubled-column "brick" coordinates in which
// every tile's grid position is kept (Col = 2q + r, Row = r; valid cells have Col and Row of equal parity).
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace pellora {

class HexagonalGrid {
 public:
  static constexpr float SqrtThree = 1.7320508f;

  struct Brick;

  struct Hex {
    Hex(int q, int r, int s) : Q(q), R(r), S(s) {}
    Hex(int q, int r) : Q(q), R(r), S(-q - r) {}
    Brick ToBrick() const { return Brick(2 * Q + R, R); }
    std::string ToString() const;
    friend bool operator==(const Hex&, const Hex&) = default;
    int Q, R, S;
  };

  struct FractionalHex {
    FractionalHex(float q, float r, float s) : Q(q), R(r), S(s) {}
    FractionalHex(float q, float r) : Q(q), R(r), S(-q - r) {}
    // Each coordinate to the nearest integer (halves to even), then the one with the largest rounding
    // error is rebuilt from the other two so that Q + R + S stays 0.
    Hex Round() const;
    std::string ToString() const;
    float Q, R, S;
  };

  struct Brick {
    Brick(int col, int row) : Col(col), Row(row) {}
    Hex ToHex() const { return Hex((Col - Row) / 2, Row); }
    std::string ToString() const;
    friend bool operator==(const Brick&, const Brick&) = default;
    int Col, Row;
  };

  HexagonalGrid(glm::vec2 hexSize, glm::vec2 gridOrigin) : size(hexSize), origin(gridOrigin) {}
  // For regular hexagons the horizontal distance between neighbour centres is sqrt(3) * size and the
  // vertical one 1.5 * size.
  static HexagonalGrid FromDistancesBetweenCenters(float horizontalDist, float verticalDist,
                                                   glm::vec2 origin);

  // World (x, z) of a cell's centre.
  glm::vec2 ToCartesian(const Hex& hex) const;
  glm::vec2 ToCartesian(const Brick& brick) const;
  FractionalHex ToFractionalHex(glm::vec2 point) const;
  Hex ToHex(glm::vec2 point) const { return ToFractionalHex(point).Round(); }
  Brick ToBrick(glm::vec2 point) const { return ToHex(point).ToBrick(); }

  glm::vec2 Size() const { return size; }
  glm::vec2 Origin() const { return origin; }
  std::string ToString() const;

 private:
  glm::vec2 size;
  glm::vec2 origin;
};

}  // namespace pellora
