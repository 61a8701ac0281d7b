/*
 * Checks that the hexagonal grid converts both ways between cells and ground points, and that
 * fractional coordinates round to a real cell. Cells are written as Brick (column and row) or as
 * Hex (Q, R and S with a zero sum), and both forms must lead to the same centre. Each test builds
 * its own grids.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/HexagonalGrid.h"

using pellora::HexagonalGrid;

TEST(HexagonalGrid, CellCentresMapBackToTheirCellUnderAnySizeAndOrigin) {
  struct Case {
    glm::vec2 size, origin;
  };
  const Case grids[] = {
      {{1, 1}, {0, 0}}, {{10, 10}, {0, 0}}, {{5.7735f, 10}, {3, -7}}, {{2, 0.5f}, {-100, 250}}};
  for (const Case& g : grids) {
    HexagonalGrid grid(g.size, g.origin);
    for (int row = -6; row <= 6; ++row) {
      for (int col = -12; col <= 12; ++col) {
        // Only columns and rows of equal parity form a cell: (1, 1) is one, (1, 0) is not. The
        // remainder of a negative odd difference is -1, hence the comparison with 0.
        if ((col - row) % 2 != 0) continue;
        const HexagonalGrid::Brick brick(col, row);
        const glm::vec2 centre = grid.ToCartesian(brick);
        EXPECT_EQ(grid.ToBrick(centre), brick) << grid.ToString() << " " << brick.ToString();
        const glm::vec2 viaHex = grid.ToCartesian(brick.ToHex());
        EXPECT_NEAR(viaHex.x, centre.x, 1e-3f);
        EXPECT_NEAR(viaHex.y, centre.y, 1e-3f);
      }
    }
  }
}

TEST(HexagonalGrid, RoundingGivesTheNearestValidCellEvenOnEdges) {
  struct Case {
    float q, r;
    int expectQ, expectR;
  };
  // Exact halves round to even, then the coordinate with the largest error is rebuilt.
  const Case cases[] = {
      {0.4f, 0.4f, 0, 1},   {0.6f, 0.0f, 1, 0},    {0.5f, 0.0f, 0, 0},
      {1.5f, 0.0f, 2, 0},   {0.5f, 0.5f, 0, 1},    {-0.5f, 0.5f, 0, 0},
      {0.5f, -0.25f, 0, 0}, {2.51f, -1.2f, 2, -1}, {-1.5f, -1.5f, -2, -1},
  };
  for (const Case& c : cases) {
    // (0.5, 0.5) has S = -1 and rounds to 0, 0, -1, which does not sum to zero. Q and R are
    // equally far off, and R is the one rebuilt, as 1.
    HexagonalGrid::Hex hex = HexagonalGrid::FractionalHex(c.q, c.r).Round();
    EXPECT_EQ(hex.Q + hex.R + hex.S, 0);
    EXPECT_EQ(hex, HexagonalGrid::Hex(c.expectQ, c.expectR))
        << c.q << ", " << c.r << " gave " << hex.ToString();
  }
  // Any point, however it falls between centres, lands on a cell whose Col and Row share their parity.
  HexagonalGrid grid = HexagonalGrid::FromDistancesBetweenCenters(17.3205f, 15, {0, 0});
  for (float x = -40; x <= 40; x += 0.8660f) {
    for (float z = -40; z <= 40; z += 0.75f) {
      HexagonalGrid::Brick b = grid.ToBrick({x, z});
      EXPECT_EQ(std::abs(b.Col - b.Row) % 2, 0) << x << ", " << z;
    }
  }
}

TEST(HexagonalGrid, DistancesBetweenCentresSetTheSize) {
  HexagonalGrid grid = HexagonalGrid::FromDistancesBetweenCenters(17.3205f, 15, {0, 0});
  // Columns are sqrt(3) sizes apart and rows 1.5 sizes: 17.3205 / 1.732 and 15 / 1.5 both give 10.
  EXPECT_NEAR(grid.Size().x, 10, 1e-3);
  EXPECT_NEAR(grid.Size().y, 10, 1e-3);
  // Neighbours along a row sit one horizontal distance apart, rows one vertical distance.
  EXPECT_NEAR(grid.ToCartesian(HexagonalGrid::Brick(2, 0)).x, 17.3205f, 1e-3);
  EXPECT_NEAR(grid.ToCartesian(HexagonalGrid::Brick(1, 1)).y, 15, 1e-3);
  EXPECT_EQ(HexagonalGrid::Hex(1, 2).ToString(), "Q: 1, R: 2, S: -3");
  EXPECT_EQ(HexagonalGrid::Brick(4, 2).ToString(), "Col: 4, Row: 2");
}
