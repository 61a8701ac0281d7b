// Screenshots of the game program under a real window (or Xvfb), read back as RGB pixels, for the play
// tests that check what a player sees where it stands.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace play_test {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Pixels of the box [x0, x1) x [y0, y1) (from the top-left corner) within `tolerance` of `colour`.
  int Count(int x0, int y0, int x1, int y1, std::array<int, 3> colour, int tolerance = 26) const;
};

// Whether there is a display, or an Xvfb to start, to draw on.
bool CanDraw();

// Runs the game program with `--quiet --screenshot` into `dir` (its data folder `dir`/data) and reads the
// picture; false when the program fails or the picture cannot be read.
bool TakeScreenshot(const testing_support::TempDir& dir, const std::string& args, Shot& shot);

}  // namespace play_test
