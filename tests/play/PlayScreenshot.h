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
  // The pixel at (x, y) from the top-left corner, as scripts give them.
  std::array<int, 3> At(int x, int y) const;
  // Whether the pixel at (x, y) is within `tolerance` of `colour` on every channel.
  bool Near(int x, int y, std::array<int, 3> colour, int tolerance = 24) const;
  // Share of every fifth pixel of the rectangle (fractions of the frame) closer than `tolerance` to `colour`.
  double Share(double x0, double y0, double x1, double y1, std::array<int, 3> colour, int tolerance = 40) const;
};

// "(r, g, b)", for a failing check's message.
std::string Describe(std::array<int, 3> colour);

// Whether there is a display, or an Xvfb to start, to draw on.
bool CanDraw();

// Runs the game program with `--quiet --screenshot` into `dir` (its data folder `dir`/data) and reads the
// picture; false when the program fails or the picture cannot be read.
bool TakeScreenshot(const testing_support::TempDir& dir, const std::string& args, Shot& shot);

// The same with `script` (JSON lines of input) played for `seconds`.
bool TakeScriptedScreenshot(const testing_support::TempDir& dir, const std::string& script, double seconds,
                            const std::string& args, Shot& shot);

}  // namespace play_test
