// Runs the game program in a real window (a private X server when there is no display) and reads the
// screenshot it saves.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "PlayScreenshot.h"
#include "support/TempDir.h"

namespace {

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
  if (!play_test::CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";

  testing_support::TempDir dir(false);
  play_test::Shot image;
  ASSERT_TRUE(play_test::TakeScreenshot(dir, "--seconds 20 --autoplay", image));
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);

  std::set<int> colours;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      const std::array<int, 3> p = image.At(x, y);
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
      const std::array<int, 3> p = image.At(x, y);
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
