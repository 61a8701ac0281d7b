// An interstitial in a real window: the ad card covers the game while it runs and is gone once the bot
// has closed it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
  // Share of the sampled pixels of the rectangle (fractions of the frame) close to the colour.
  double Share(double x0, double y0, double x1, double y1, int r, int g, int b) const {
    int near = 0, sampled = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); y += 5) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); x += 5) {
        const unsigned char* p = At(x, y);
        ++sampled;
        near += std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40 ? 1 : 0;
      }
    }
    return sampled > 0 ? static_cast<double>(near) / sampled : 0.0;
  }
};

bool Take(const std::string& dir, double seconds, Shot& shot) {
  const std::string path = dir + "/shot-" + std::to_string(static_cast<int>(seconds)) + ".png";
  const std::string command = std::string(PELLORA_BINARY) + " --quiet --screenshot " + path + " --seconds " +
                              std::to_string(seconds) +
                              " --autoplay --unlock-ads --ads-fill 1 --force-interstitial 18.5 --data-dir " + dir +
                              "/data-" + std::to_string(static_cast<int>(seconds)) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return false;
  shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  stbi_image_free(data);
  return true;
}

}  // namespace

TEST(AdScreenshot, AnInterstitialCardCoversTheGameAndGoesWhenClosed) {
  const char* display = std::getenv("DISPLAY");
  if ((display == nullptr || *display == '\0') && engine::VirtualDisplay::FindXvfb().empty())
    GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);

  Shot during;
  ASSERT_TRUE(Take(dir.Path(), 20, during));
  // The card's yellow panel in the middle, the dark cover around it.
  EXPECT_GT(during.Share(0.25, 0.25, 0.75, 0.75, 242, 199, 64), 0.6);
  EXPECT_GT(during.Share(0.0, 0.3, 0.15, 0.7, 16, 18, 31), 0.8);

  // The bot closes it once its close button shows (3 s in); the game is back.
  Shot after;
  ASSERT_TRUE(Take(dir.Path(), 24, after));
  EXPECT_LT(after.Share(0.25, 0.25, 0.75, 0.75, 242, 199, 64), 0.1);
  EXPECT_LT(after.Share(0.0, 0.3, 0.15, 0.7, 16, 18, 31), 0.2);
}
