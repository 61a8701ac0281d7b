// Runs the game program in a real window (a private X server when there is no display) and reads the
// screenshot it saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
};

bool Load(const std::string& path, Image& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 3);
  if (data == nullptr) return false;
  out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  stbi_image_free(data);
  return true;
}

// The ground colour of the spawn tile as the shipped world authors it.
bool SpawnTileColour(float rgb[3]) {
  std::ifstream in(testing_support::SourceDir() + "/content/worlds/World_0.json");
  const nlohmann::json world = nlohmann::json::parse(in, nullptr, false);
  if (world.is_discarded()) return false;
  for (const auto& biome : world["templates"][0]["children"]) {
    for (const auto& tile : biome["children"]) {
      if (!tile["components"][0].value("m_StartHere", false)) continue;
      for (const auto& child : tile["children"]) {
        if (child["name"] != "Visual") continue;
        for (int i = 0; i < 3; ++i) rgb[i] = child["components"][0]["color"][static_cast<std::size_t>(i)].get<float>();
        return true;
      }
    }
  }
  return false;
}

}  // namespace

TEST(WindowScreenshot, ShowsTheOpenTilesInTheirBiomesColourWhileTheBotPlays) {
  const char* display = std::getenv("DISPLAY");
  if ((display == nullptr || *display == '\0') && engine::VirtualDisplay::FindXvfb().empty())
    GTEST_SKIP() << "no display and no Xvfb to draw on";

  testing_support::TempDir dir(false);
  const std::string shot = dir.Path() + "/shot.png";
  const std::string command = std::string(PELLORA_BINARY) + " --quiet --screenshot " + shot +
                              " --seconds 20 --autoplay --data-dir " + dir.Path() + "/data >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  Image image;
  ASSERT_TRUE(Load(shot, image)) << shot;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);

  std::set<int> colours;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      const unsigned char* p = image.At(x, y);
      colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  }
  EXPECT_GT(colours.size(), 50u) << "the screenshot is blank";

  // Light and shadow scale a colour; its proportions stay. The middle of the view shows the open tiles.
  float biome[3] = {0, 0, 0};
  ASSERT_TRUE(SpawnTileColour(biome));
  int matching = 0;
  int sampled = 0;
  for (int y = image.height * 3 / 10; y < image.height * 7 / 10; y += 3) {
    for (int x = image.width * 3 / 10; x < image.width * 7 / 10; x += 3) {
      const unsigned char* p = image.At(x, y);
      ++sampled;
      const float g = std::max(1.0f, static_cast<float>(p[1]));
      if (std::fabs(static_cast<float>(p[0]) / g - biome[0] / biome[1]) < 0.12f &&
          std::fabs(static_cast<float>(p[2]) / g - biome[2] / biome[1]) < 0.12f && p[1] > 60) {
        ++matching;
      }
    }
  }
  EXPECT_GT(matching, sampled / 5) << matching << " of " << sampled << " pixels near the centre in the biome's colour";
}
