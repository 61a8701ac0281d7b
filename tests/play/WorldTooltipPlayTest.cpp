// The hint over world 1's selector, as a player who has just arrived sees it: it pops up over the gate at
// once, stays a moment and fades away, and after its pause it comes back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

// The window screenshot test compiles the reader with static linkage; this file has its own copy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Pixels of the box [x0, x1) x [y0, y1) (from the top-left corner) within `tolerance` of `colour`.
  int Count(int x0, int y0, int x1, int y1, std::array<int, 3> colour, int tolerance = 26) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        bool near = true;
        for (std::size_t k = 0; k < 3; ++k) near = near && std::abs(rgb[i + k] - colour[k]) <= tolerance;
        n += near ? 1 : 0;
      }
    }
    return n;
  }
};

bool CanDraw() {
  const char* display = std::getenv("DISPLAY");
  return (display != nullptr && *display != '\0') || !engine::VirtualDisplay::FindXvfb().empty();
}

bool Screenshot(const testing_support::TempDir& dir, const std::string& args, Shot& shot) {
  const std::string path = dir.File("shot.png");
  const std::string command = std::string(PELLORA_BINARY) + " --quiet --screenshot " + path + " --data-dir " +
                              dir.File("data") + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return false;
  shot.rgb.assign(data,
                  data + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  stbi_image_free(data);
  return true;
}

// The tooltip's dark band over the snow, in the box above the selector's gate (the camera settles in the
// first seconds, so the box holds where the band stands early and later).
constexpr std::array<int, 3> kBand{71, 63, 95};
int Band(const Shot& shot) {
  return shot.Count(280, 150, 840, 320, kBand, 14);
}

}  // namespace

TEST(WorldTooltipPlay, TheSelectorsHintPopsUpFadesAwayAndComesBackAfterItsPause) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  struct Moment {
    double seconds;
    bool shown;
  };
  // The first play starts as the world appears (at about 0.6 s) and lasts 3.2 s; the pause 2 s.
  for (const Moment& m : {Moment{1.2, true}, Moment{4.6, false}, Moment{6.6, true}}) {
    Shot shot;
    ASSERT_TRUE(Screenshot(dir, "--world 1 --seconds " + std::to_string(m.seconds), shot));
    ASSERT_EQ(shot.width, 1280);
    if (m.shown) {
      EXPECT_GT(Band(shot), 3000) << "at " << m.seconds << " s";
    } else {
      EXPECT_LT(Band(shot), 300) << "at " << m.seconds << " s";
    }
  }
}
