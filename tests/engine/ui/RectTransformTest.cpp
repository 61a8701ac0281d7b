/*
 * Checks the layout arithmetic that turns anchors, pivots, offsets and sizes into rectangles, in
 * local units, screen pixels and world space. Most tests build elements under a screen canvas of
 * 540 x 960 units and compare the pixel rectangle with one worked out by hand. Others resize the
 * screen, move a child between parents or take a parent's rectangle away, then read the result at
 * once with no explicit layout step. World-space canvases and the canvas scaler are tested on
 * runtimes of their own.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Log.h"

#include "UiTestScene.h"

namespace engine {
namespace {

using test::UiTestScene;

// Compares to a thousandth of a unit or pixel, since anchors and scale factors leave small
// rounding errors. The label names the failing case.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

using RectLayout = UiTestScene;

TEST_F(RectLayout, ScreenRectsFromAnchorsPivotsAndSizes) {
  struct Case {
    const char* name;
    // The position is that of the pivot relative to the anchors, and the size is added to the span
    // between them. With equal anchors it is therefore the plain size, and with stretched anchors
    // a negative size is an inset.
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;  // pixels: the canvas is 540 x 960 units at 2 pixels a unit
  };
  // Worked for the offset case: the pivot is at (270, 480) + (-20, 30) = (250, 510) units, the
  // lower-left corner at (200, 485), and doubling gives (400, 970) pixels. For the insets with a
  // corner pivot, the width is 540 - 40 = 500 units, or 1000 pixels, starting at 20 units, or 40
  // pixels.
  const std::vector<Case> cases = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {440, 910, 200, 100}},
      {"offset from the centre",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {-20, 30},
       {100, 50},
       {400, 970, 200, 100}},
      {"pivot at the upper left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {540, 760, 200, 200}},
      {"stretched over the canvas", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"stretched with insets", {0, 0}, {1, 1}, {0, 0}, {20, 10}, {-40, -20}, {40, 20, 1000, 1880}},
      {"stretched, inset, centre pivot",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -20},
       {40, 20, 1000, 1880}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {860, 1700, 200, 200}},
      {"bottom bar stretched across", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1080, 160}},
      {"left half", {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
  };
  for (const Case& c : cases) {
    RectTransform* r = Element(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRect(r->screenRect(), c.screen, c.name);
  }
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectangleScaleAndRotation) {
  // A panel inset 20 units from every edge, its pivot at its lower-left corner.
  RectTransform* panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {20, 20}, {-40, -40});
  GameObject* p = &panel->gameObject();
  // The local rectangle is measured from the pivot, so a pivot in the lower-left corner puts its
  // origin at (0, 0). Its size is 540 - 40 by 960 - 40.
  ExpectRect(panel->rect(), {0, 0, 500, 920}, "panel rect");

  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;
  };
  // Worked for the right half: the panel spans x = 20 to 520 units, so its middle is at 270. The
  // child starts 5 further on at 275 and is 250 - 10 = 240 wide, which makes 550 and 480 pixels.
  const std::vector<Case> cases = {
      {"top strip of the panel", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {40, 1680, 1000, 200}},
      {"centre of the panel", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}, {530, 950, 20, 20}},
      {"right half, inset", {.5f, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {550, 50, 480, 1820}},
  };
  for (const Case& c : cases) {
    RectTransform* r = Element(c.name, p, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRect(r->screenRect(), c.screen, c.name);
  }

  // Resizing the parent is seen by the children at once.
  RectTransform* strip = Element("strip", p, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100});
  // The panel becomes 540 - 140 = 400 units wide. Its left edge stays put because the pivot is
  // there, so only the strip's width changes.
  panel->SetSizeDelta({-140, -40});
  ExpectRect(strip->screenRect(), {40, 1680, 800, 200}, "after the panel shrank");

  // The Transform's scale applies about the pivot: the panel doubles from its lower-left corner.
  panel->SetSizeDelta({-40, -40});
  RectTransform* centre = Element("centre", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  p->transform().SetLocalScale({2, 2, 1});
  // The panel's centre is (250, 460) from its pivot, or (500, 920) once doubled. Adding the
  // panel's position of (20, 20) gives (520, 940) units. The element is doubled too, to 20 x 20
  // units, so its corner is at (510, 930), or (1020, 1860) pixels.
  ExpectRect(centre->screenRect(), {1020, 1860, 40, 40}, "scaled parent");

  // A quarter turn of the element swaps its width and height on the screen.
  p->transform().SetLocalScale({1, 1, 1});
  RectTransform* bar = Element("bar", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 10});
  bar->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  // The 100 x 10 bar turns about its centre at (540, 960) pixels, so it now reaches 10 pixels to
  // each side and 100 up and down.
  ExpectRect(bar->screenRect(), {530, 860, 20, 200}, "rotated");
  std::array<glm::vec3, 4> corners = bar->worldCorners();
  // Lower-left, upper-left, upper-right, lower-right of the element itself, turned: its lower-left
  // corner now sits at the screen's lower right of the shape.
  EXPECT_NEAR(corners[0].x, 550, 1e-3f);
  EXPECT_NEAR(corners[0].y, 860, 1e-3f);
  EXPECT_NEAR(corners[2].x, 530, 1e-3f);
  EXPECT_NEAR(corners[2].y, 1060, 1e-3f);
}

TEST_F(RectLayout, OffsetsPlaceTheEdgesWhateverThePivot) {
  // The uneven pivot and the leftover position and size must not show in the result, as the two
  // offsets alone fix all four edges.
  RectTransform* r = Element("r", nullptr, {0.25f, 0}, {1, 0.5f}, {0.3f, 0.7f}, {7, -3}, {12, 34});
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  // Read after both setters have run, so this also shows that setting the upper offset leaves the
  // lower one where it was.
  EXPECT_NEAR(r->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(r->offsetMin().y, 20, 1e-4f);
  EXPECT_NEAR(r->offsetMax().x, -30, 1e-4f);
  EXPECT_NEAR(r->offsetMax().y, -40, 1e-4f);
  // The canvas is 540 x 960 units: from (135 + 10, 20) to (540 - 30, 480 - 40), in pixels.
  ExpectRect(r->screenRect(), {290, 40, 730, 840}, "offsets");
}

TEST_F(RectLayout, CanvasFollowsTheScreenSize) {
  RectTransform* full = Element("full", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  Screen::SetSize(1440, 2560);
  ExpectRect(full->screenRect(), {0, 0, 1440, 2560}, "larger screen");
  // A taller screen matched on width keeps the layout's width and gains height.
  Screen::SetSize(1080, 2560);
  ExpectRect(full->screenRect(), {0, 0, 1080, 2560}, "taller screen");
  // The scale is still 2, so 2560 pixels are 1280 units. The origin is the canvas's centre, hence
  // -270 and -640.
  ExpectRect(canvas->rectTransform()->rect(), {-270, -640, 540, 1280}, "canvas rect in units");
}

TEST_F(RectLayout, ScreenPointsIntoLocalSpace) {
  RectTransform* full = Element("full", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  struct Case {
    glm::vec2 screen, local;
  };
  // A local point is the distance from the pivot in units: (640, 900) is (100, -60) pixels from
  // the centre, which is (50, -30).
  const std::vector<Case> cases = {
      {{540, 960}, {0, 0}}, {{1080, 1920}, {270, 480}}, {{0, 0}, {-270, -480}}, {{640, 900}, {50, -30}}};
  for (const Case& c : cases) {
    glm::vec2 local;
    // Stops the test on failure, since local is not initialised and would hold nothing meaningful.
    ASSERT_TRUE(full->ScreenPointToLocalPoint(c.screen, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
  }
  // A rectangle scaled to nothing has no local point for the screen.
  full->transform().SetLocalScale({0, 0, 1});
  glm::vec2 local;
  EXPECT_FALSE(full->ScreenPointToLocalPoint({10, 10}, local));
}

TEST(WorldSpaceCanvas, IsARectangleOfItsOwnSizePlacedByItsTransform) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("world");
  GameObject* root = scene.CreateGameObject("label canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  // The canvas comes with a rectangle of its own, so none is added here.
  auto* rect = canvas->rectTransform();
  rect->SetSizeDelta({200, 100});
  root->transform().SetPosition({5, 1, 0});
  // At 0.01 the 200 x 100 units become 2 x 1 in world space. Around (5, 1) that spans (4, 0.5) to
  // (6, 1.5), the corners expected below.
  root->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  EXPECT_EQ(canvas->scaleFactor(), 1.0f);

  GameObject* icon = scene.CreateGameObject("icon", root);
  auto* iconRect = icon->AddComponent<RectTransform>();
  // Anchors and pivot at the upper right pin the icon to the canvas corner (6, 1.5). Its 50 units
  // are 0.5 in world space, so its lower-left corner is at (5.5, 1).
  iconRect->SetAnchors({1, 1}, {1, 1});
  iconRect->pivot = {1, 1};
  iconRect->SetSizeDelta({50, 50});

  std::array<glm::vec3, 4> corners = rect->worldCorners();
  EXPECT_NEAR(glm::length(corners[0] - glm::vec3(4, 0.5f, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(corners[2] - glm::vec3(6, 1.5f, 0)), 0, 1e-5f);
  corners = iconRect->worldCorners();
  EXPECT_NEAR(glm::length(corners[0] - glm::vec3(5.5f, 1.0f, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(corners[2] - glm::vec3(6, 1.5f, 0)), 0, 1e-5f);
  // Screen rectangles belong to screen-space canvases only.
  EXPECT_EQ(iconRect->screenRect(), Rect{});
  glm::vec2 local;
  EXPECT_FALSE(iconRect->ScreenPointToLocalPoint({0, 0}, local));
}

// The width and height ratios are blended as logarithms, so that doubling one and halving the
// other cancel out. For 2160 x 960 the ratios are 2 and 0.5, their logs to base 2 are 1 and -1,
// and a match of 0.5 averages these to 0, a factor of 1. A linear blend would give 1.25.
TEST(CanvasScaler, MatchesWidthOrHeightInLogSpace) {
  struct Case {
    ScaleMode mode;
    glm::vec2 reference;
    float match;
    glm::vec2 screen;
    float expected;
  };
  const std::vector<Case> cases = {
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {1080, 1920}, 1},
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {2160, 3840}, 2},
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {1080, 2400}, 1},
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 1, {1080, 2400}, 1.25f},
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.5f, {2160, 960}, 1},
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 7, {1080, 3840}, 2},  // match clamped to 1
      {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {0, 0}, 1},        // minimised window
      {ScaleMode::ScaleWithScreenSize, {0, 1920}, 0, {1080, 1920}, 1},     // bad reference
      {ScaleMode::ConstantPixelSize, {1080, 1920}, 0, {2160, 3840}, 1.5f},
  };
  Runtime runtime;
  auto* scaler = runtime.CreateScene("s").CreateGameObject("c")->AddComponent<CanvasScaler>();
  // Takes effect only in the constant pixel size case. The cases that scale with the screen expect
  // results without it.
  scaler->scaleFactor = 1.5f;
  for (const Case& c : cases) {
    scaler->uiScaleMode = c.mode;
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(Canvas, RejectsAScaleFactorThatWouldCollapseTheLayout) {
  Runtime runtime;
  auto* canvas = runtime.CreateScene("s").CreateGameObject("c")->AddComponent<Canvas>();
  // Created before the setters run so that it sees their warnings.
  LogCapture log;
  canvas->SetScaleFactor(2);
  canvas->SetScaleFactor(0);
  canvas->SetScaleFactor(std::nanf(""));
  // Both bad values are refused with a warning each, and the last good factor stays in force.
  EXPECT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(log.Count(LogType::Warning, "scale factor"), 2u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RectLayout, AChildMovedToAnotherParentOrLosingItsParentsRectangleIsLaidOutAnew) {
  RectTransform* wide = Element("wide", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  RectTransform* narrow = Element("narrow", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  // Stretched over its parent with a 10-unit inset on each side.
  RectTransform* child = Element("child", &wide->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  ExpectRect(child->rect(), {-190, -40, 380, 80}, "under the wide parent");

  // The child keeps its anchors and its size delta of -20 through the move, so under a 100 x 50
  // parent it measures 80 x 30.
  child->gameObject().SetParentObject(&narrow->gameObject(), false);
  ExpectRect(child->rect(), {-40, -15, 80, 30}, "moved under the narrow parent");

  // The parent's rectangle taken away: the child is laid out as a root, in a zero rectangle.
  runtime.DestroyImmediate(narrow);
  ExpectRect(child->rect(), {10, 10, -20, -20}, "its parent without a rectangle");
  // And a new one added is used at once.
  auto* again = child->gameObject().parentObject()->AddComponent<RectTransform>();
  again->SetSizeDelta({60, 60});
  ExpectRect(child->rect(), {-20, -20, 40, 40}, "the parent's new rectangle");
}

}  // namespace
}  // namespace engine
