// The one test that draws for real: a window on the display (or on a private Xvfb when there is none),
// a few hex tiles seen from above, and the pixels read back. Skips when no display can be had.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraState.h"
#include "engine/render/Light.h"
#include "engine/render/MeshNames.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr glm::vec4 kTileColor{0.85f, 0.30f, 0.20f, 1};
constexpr glm::vec4 kNorthColor{0.20f, 0.75f, 0.30f, 1};
constexpr glm::vec4 kEastColor{0.20f, 0.35f, 0.90f, 1};
constexpr glm::vec4 kBackground{0.55f, 0.80f, 0.95f, 1};

bool Near(glm::u8vec4 pixel, glm::vec4 color, int tolerance = 3) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(pixel[i]) - static_cast<int>(std::lround(color[i] * 255))) > tolerance)
      return false;
  }
  return true;
}

std::string Describe(glm::u8vec4 p) {
  return "rgb(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class RendererScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = VirtualDisplay::Ensure(&why, 640, 480);
    if (!display_) GTEST_SKIP() << "no display to draw on: " << why;
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    settings.samples = 0;  // exact colours at tile edges do not matter, exact colours inside do
    settings.title = "RendererScreenshot";
    window_ = Window::Create(settings, &why);
    ASSERT_NE(window_, nullptr) << why;
  }
  void TearDown() override {
    window_.reset();
    display_.reset();
    Screen::Reset();
  }

  MeshRenderer* Tile(glm::vec3 position, glm::vec4 color, MeshMaterial material) {
    GameObject* o = scene.CreateGameObject("Tile");
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(MeshNames::kHexTile);
    r->SetColor(color);
    r->SetMaterial(material);
    return r;
  }
  // A centre tile with four of its neighbours, a marker tile farther north (+z) and one to the east (+x),
  // seen from 20 m straight above with north at the top of the screen.
  void BuildScene(MeshMaterial material) {
    const float w = std::sqrt(3.0f);
    Tile({0, 0, 0}, kTileColor, material);
    for (int i = 0; i < 6; ++i) {
      float a = glm::radians(30.0f + 60.0f * static_cast<float>(i));
      if (i == 0 || i == 1) continue;
      Tile({w * std::sin(a), 0, w * std::cos(a)}, kTileColor, material);
    }
    Tile({w * std::sin(glm::radians(30.0f)) * 2, 0, w * std::cos(glm::radians(30.0f)) * 2}, kNorthColor,
         material);
    Tile({w * 2.5f, 0, -1.5f}, kEastColor, material);
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = camera->skyColor = kBackground;
    camera->fogEnd = 0;  // no fog: the colours must come through exactly
    cam->transform().SetPosition({0, 20, 0});
    cam->transform().SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Window> window_;
  Runtime runtime;
  Scene& scene = runtime.CreateScene("screenshot");
  Camera* camera = nullptr;
};

TEST_F(RendererScreenshot, DrawsHexTilesSeenFromAbove) {
  BuildScene(MeshMaterial::Unlit);
  Renderer renderer(runtime, *window_);
  ASSERT_TRUE(renderer.ready());
  runtime.Advance(1.0 / 60);  // draws at the end of the frame
  PixelImage image = renderer.ReadPixels();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 240);

  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; y += 4) {
    for (int x = 0; x < image.width; x += 4) {
      glm::u8vec4 p = image.At(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  }
  EXPECT_GE(colours.size(), 3u) << "not a blank frame";
  EXPECT_TRUE(Near(image.At(160, 120), kTileColor)) << "centre: " << Describe(image.At(160, 120));
  EXPECT_TRUE(Near(image.At(2, 2), kBackground)) << "corner: " << Describe(image.At(2, 2));
  // The north tile is above the centre on screen, the east tile to its right (rows read top first).
  bool north = false, east = false;
  for (int y = 0; y < 120; ++y) north |= Near(image.At(160 + y / 2, y), kNorthColor);
  for (int x = 160; x < 320; ++x)
    east |= Near(image.At(x, 120 + 20), kEastColor) || Near(image.At(x, 120 + 30), kEastColor);
  EXPECT_TRUE(north) << "north (+z) is at the top";
  EXPECT_TRUE(east) << "east (+x) is on the right";

  const RenderStats& stats = renderer.lastFrameStats();
  EXPECT_EQ(stats.instances, 7u);
  EXPECT_EQ(stats.batches, 1);
  EXPECT_LE(stats.drawCalls, 3) << "sky, the tiles, and their shadows";
  EXPECT_EQ(stats.visibleRenderers, 7u);

  testing_support::TempDir dir(false);
  ASSERT_TRUE(renderer.SaveScreenshot(dir.File("tiles.png")));
  std::ifstream png(dir.File("tiles.png"), std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(RendererScreenshot, LightsAndShadesTheTilesAndDrawsTheInterfaceOnTop) {
  BuildScene(MeshMaterial::Lit);
  GameObject* sun = scene.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({60, 30, 0});
  sun->AddComponent<Light>();
  GameObject* ui = scene.CreateGameObject("Interface");
  ui->AddComponent<Canvas>();
  GameObject* panel = scene.CreateGameObject("Panel", ui);
  auto* rt = panel->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->pivot = {0, 0};
  rt->SetSizeDelta({40, 30});
  panel->AddComponent<Image>()->SetColor({1, 1, 0, 1});
  Renderer renderer(runtime, *window_);
  runtime.Advance(1.0 / 60);
  PixelImage image = renderer.ReadPixels();
  glm::u8vec4 centre = image.At(160, 120);
  EXPECT_GT(centre.r, centre.g + 40) << "the lit tile keeps its hue: " << Describe(centre);
  EXPECT_GT(centre.r, 100) << "and is not in the dark";
  EXPECT_TRUE(Near(image.At(10, 235), {1, 1, 0, 1}))
      << "the panel at the lower left: " << Describe(image.At(10, 235));
}

}  // namespace
}  // namespace engine
