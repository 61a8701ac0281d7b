/*
 * Tests two layers of UI drawing: the triangles ImageFill makes for partly filled images, and the
 * vertices UiMeshBuilder adds to a UiBatch for a canvas. The fill tests need no scene and measure
 * the triangles directly inside a unit square. The builder tests lay out elements through the
 * fixture, call Build and then read the batch, where a quad is six consecutive vertices, so vertex
 * counts and offsets stand for quads and their draw order. Font, sprite registry, builder and
 * batch live in the fixture, so a test may build twice against the same state.
 */
#include "engine/render/UiMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphSource.h"
#include "engine/render/ImageFill.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

// Takes three points per triangle and adds up absolute areas, so winding does not matter but
// overlapping triangles count twice. A fill that drew over itself would therefore come out too
// large. A rectangle covering the unit square gives 1, which lets the result be compared with the
// fill amount.
float Area(const std::vector<glm::vec2>& triangles) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Covers fill types, directions and amounts in one table. The shape is checked in two ways: its
// area must match the amount, and its corners must stay in the unit square.
TEST(ImageFill, ShowsTheFilledShareOfTheRectangle) {
  struct Case {
    const char* name;
    ImageType type;
    FillMethod method;
    int origin;
    float amount;
  };
  const std::vector<Case> cases = {
      {"simple ignores the amount", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f},
      {"horizontal from the left", ImageType::Filled, FillMethod::Horizontal, 0, 0.3f},
      {"horizontal from the right", ImageType::Filled, FillMethod::Horizontal, 1, 0.3f},
      {"vertical from the bottom", ImageType::Filled, FillMethod::Vertical, 0, 0.65f},
      {"radial, a sliver", ImageType::Filled, FillMethod::Radial360, 2, 0.05f},
      {"radial, a quarter", ImageType::Filled, FillMethod::Radial360, 0, 0.25f},
      {"radial, most", ImageType::Filled, FillMethod::Radial360, 3, 0.7f},
      {"radial, counter-clockwise", ImageType::Filled, FillMethod::Radial360, 1, 0.4f},
      {"empty", ImageType::Filled, FillMethod::Radial360, 0, 0.0f},
      {"full", ImageType::Filled, FillMethod::Vertical, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<glm::vec2> triangles;
    // The turning direction is derived from the origin: cases with origin 1 pass false, which
    // gives the counter-clockwise radial case, and the others pass true.
    ImageFill::Triangles(c.type, c.method, c.origin, c.origin != 1, c.amount, triangles);
    // A Simple image ignores the amount, so the case with 0.3 still expects the full area of 1.
    const float expected = c.type == ImageType::Filled ? c.amount : 1.0f;
    // A radial fill's share of the square's area is not exactly the share of the angle off the
    // diagonals, but it is at the quarters; in between it stays close.
    const float tolerance = c.method == FillMethod::Radial360 && c.type == ImageType::Filled ? 0.06f : 1e-5f;
    EXPECT_NEAR(Area(triangles), expected, tolerance);
    // Area alone would accept a shape of the right size in the wrong place, so each corner is held
    // to the square, with a little slack for rounding.
    for (const glm::vec2& p : triangles) {
      EXPECT_GE(p.x, -1e-5f);
      EXPECT_LE(p.x, 1 + 1e-5f);
      EXPECT_GE(p.y, -1e-5f);
      EXPECT_LE(p.y, 1 + 1e-5f);
    }
  }
}

TEST(ImageFill, RadialFillsStartAtTheirOriginAndTurnTheirWay) {
  std::vector<glm::vec2> cw, ccw;
  ImageFill::Triangles(ImageType::Filled, FillMethod::Radial360, 2, true, 0.25f, cw);
  ImageFill::Triangles(ImageType::Filled, FillMethod::Radial360, 2, false, 0.25f, ccw);
  // From the top, a clockwise quarter covers the upper right; a counter-clockwise one the upper left.
  glm::vec2 cwCentre(0), ccwCentre(0);
  // The mean of the triangle corners tells which quadrant the fill leans to. If no triangles came
  // back the mean would stay at (0, 0) and the y checks would fail, so an empty result cannot
  // pass.
  for (const glm::vec2& p : cw) cwCentre += p / static_cast<float>(cw.size());
  for (const glm::vec2& p : ccw) ccwCentre += p / static_cast<float>(ccw.size());
  EXPECT_GT(cwCentre.x, 0.5f);
  EXPECT_GT(cwCentre.y, 0.5f);
  EXPECT_LT(ccwCentre.x, 0.5f);
  EXPECT_GT(ccwCentre.y, 0.5f);
}

// Adds a builder with a fake font and a sprite registry to the UI test scene. The font and the
// registry are declared before the builder, which is given their addresses, so they are
// constructed before it and destroyed after it.
class UiMeshBuilderTest : public test::UiTestScene {
 protected:
  UiMeshBuilderTest() { sprites.Register("Wood", {0.6f, 0.4f, 0.2f, 1}, "W"); }
  // Clears the batch first, so a second call replaces the vertices rather than adding to them.
  // Canvases are added in the order UiInput reports for drawing.
  void Build() {
    batch.Clear();
    for (Canvas* c : runtime.System<UiInput>().CanvasesInDrawOrder()) builder.AddCanvas(*c, batch);
  }
  // Counts vertices, not quads: one quad adds 6. The mode is stored as a number in the vertex, so
  // it is rounded before it is compared with the enum value.
  std::size_t Count(UiQuadMode mode) const {
    std::size_t n = 0;
    for (const UiVertex& v : batch.vertices()) n += std::lround(v.mode) == static_cast<long>(mode);
    return n;
  }
  // Characters of fixed size, enough to check what is emitted.
  class Font : public GlyphSource {
   public:
    const FontMetrics& metrics() const override { return m_; }
    GlyphInfo Glyph(char32_t cp) override {
      GlyphInfo g;
      g.found = true;
      g.advance = 0.5f;
      // A space advances the pen like other characters but leaves the quad at its default.
      if (cp != U' ') g.quadMax = {0.5f, 0.7f};
      return g;
    }
    FontMetrics m_;
  } font;
  SpriteRegistry sprites;
  UiMeshBuilder builder{&font, &sprites};
  UiBatch batch;
};

TEST_F(UiMeshBuilderTest, ImagesBecomeQuadsInScreenPixels) {
  // The canvas is laid out at 540 x 960 units on a 1080 x 1920 screen: two pixels a unit.
  Image* image = ImageAt("panel", {0, 0}, {100, 50});
  image->SetColor({0, 0, 1, 0.5f});
  Build();
  // Two triangles without shared vertices make 6 vertices for one image.
  ASSERT_EQ(batch.vertices().size(), 6u);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : batch.vertices()) {
    lo = glm::min(lo, glm::vec2(v.position));
    hi = glm::max(hi, glm::vec2(v.position));
    EXPECT_EQ(v.color, glm::vec4(0, 0, 1, 0.5f));
  }
  // The panel sits in the middle of the screen at (540, 960). Its 100 x 50 units become 200 x 100
  // pixels, so it reaches 100 pixels to each side and 50 up and down.
  EXPECT_EQ(lo, glm::vec2(540 - 100, 960 - 50));
  EXPECT_EQ(hi, glm::vec2(540 + 100, 960 + 50));
}

// Builds one visible image beside five that are hidden for different reasons, two of them through
// a parent, so the 6 vertices left belong to "shown".
TEST_F(UiMeshBuilderTest, SkipsWhatIsInactiveDisabledOrFadedOut) {
  ImageAt("shown", {0, 0}, {10, 10});
  ImageAt("inactive", {0, 0}, {10, 10})->gameObject().SetActive(false);
  ImageAt("disabled", {0, 0}, {10, 10})->SetEnabled(false);
  ImageAt("transparent", {0, 0}, {10, 10})->SetColor({1, 1, 1, 0});
  RectTransform* popup = Element("popup");
  popup->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
  ImageAt("in a faded popup", {0, 0}, {10, 10}, &popup->gameObject());
  RectTransform* nested = Element("nested");
  nested->gameObject().AddComponent<Canvas>()->SetEnabled(false);
  ImageAt("under a disabled canvas", {0, 0}, {10, 10}, &nested->gameObject());
  Build();
  EXPECT_EQ(batch.vertices().size(), 6u);
  // Switching off the root canvas must remove the remaining image too.
  canvas->SetEnabled(false);
  Build();
  EXPECT_TRUE(batch.empty());
}

// Checks a depth-first order: back, its child, then the later sibling. Each image takes 6
// vertices, so their first vertices are at 0, 6 and 12. Going level by level would put blue at 6
// and green at 12.
TEST_F(UiMeshBuilderTest, DrawsParentsFirstAndLaterSiblingsOnTop) {
  Image* back = ImageAt("back", {0, 0}, {100, 100});
  back->SetColor({1, 0, 0, 1});
  ImageAt("child", {0, 0}, {10, 10}, &back->gameObject())->SetColor({0, 1, 0, 1});
  ImageAt("front", {0, 0}, {50, 50})->SetColor({0, 0, 1, 1});
  Build();
  ASSERT_EQ(batch.vertices().size(), 18u);
  EXPECT_EQ(batch.vertices()[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(batch.vertices()[6].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(batch.vertices()[12].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiMeshBuilderTest, SpritesAreDiscsWithTheirInitial) {
  // The capture has to exist before Build, since the warning about the unknown sprite is logged
  // while the mesh is made.
  LogCapture log;
  Image* icon = ImageAt("icon", {0, 0}, {40, 40});
  icon->sprite = "Wood";
  Image* unknown = ImageAt("unknown", {0, 0}, {40, 40});
  unknown->sprite = "Mystery";
  RectTransform* label =
      Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* text = label->gameObject().AddComponent<Text>();
  text->SetText("12<sprite name=Wood>");
  Build();
  EXPECT_EQ(Count(UiQuadMode::Disc), 18u) << "the icon, the grey stand-in and the inline sprite";
  EXPECT_EQ(Count(UiQuadMode::TextNoOutline), 12u) << "the two registered sprites show their initial";
  EXPECT_EQ(Count(UiQuadMode::Text), 12u) << "the label's two digits";
  // The icon is the first element drawn, so vertex 0 belongs to its disc and carries the colour
  // registered for "Wood".
  EXPECT_EQ(batch.vertices()[0].color, glm::vec4(0.6f, 0.4f, 0.2f, 1));
  EXPECT_TRUE(log.Contains(LogType::Warning, "'Mystery'"));
  Build();
  EXPECT_EQ(log.Count(LogType::Warning, "'Mystery'"), 1u) << "said once, not every frame";
}

TEST_F(UiMeshBuilderTest, PicturedSpritesSampleTheirCellOfTheAtlas) {
  // Registers a picture under the name the fixture already gave a colour and an initial; the
  // picture must win. The 64 bytes are 4 x 4 pixels of 4 channels.
  sprites.RegisterPicture("Wood", [] {
    PixelImage picture;
    picture.width = picture.height = 4;
    picture.rgba.assign(64, 255);
    return picture;
  });
  const SpriteStyle* style = sprites.Find("Wood");
  ASSERT_TRUE(style != nullptr && style->picture);
  Image* icon = ImageAt("icon", {0, 0}, {40, 40});
  icon->sprite = "Wood";
  RectTransform* label =
      Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  label->gameObject().AddComponent<Text>()->SetText("12<sprite name=Wood>");
  Build();
  EXPECT_EQ(Count(UiQuadMode::Picture), 12u) << "the image and the inline sprite";
  EXPECT_EQ(Count(UiQuadMode::Disc), 0u);
  EXPECT_EQ(Count(UiQuadMode::TextNoOutline), 0u) << "a picture has no initial over it";
  for (const UiVertex& v : batch.vertices()) {
    // The label's two digits are in the same batch with other modes, and their texture coordinates
    // have nothing to do with the sprite's cell.
    if (std::lround(v.mode) != static_cast<long>(UiQuadMode::Picture)) continue;
    EXPECT_GE(v.uv.x, style->uvMin.x - 1e-6f);
    EXPECT_LE(v.uv.x, style->uvMax.x + 1e-6f);
  }
}

// The colour tag and the sprite bring their own colours, which must still be multiplied by the
// group's alpha: opaque red at 0.5 stays red with alpha 0.5.
TEST_F(UiMeshBuilderTest, FadingALabelFadesItsColouredWordsAndSprites) {
  RectTransform* label =
      Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  label->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* text = label->gameObject().AddComponent<Text>();
  text->SetText("<color=#FF0000>a</color><sprite name=Wood>");
  Build();
  ASSERT_FALSE(batch.empty());
  for (const UiVertex& v : batch.vertices()) EXPECT_FLOAT_EQ(v.color.a, 0.5f);
  EXPECT_EQ(glm::vec3(batch.vertices()[0].color), glm::vec3(1, 0, 0));
}

TEST_F(UiMeshBuilderTest, WorldCanvasesArePlacedInTheWorld) {
  GameObject* o = scene.CreateGameObject("zone label");
  auto* world = o->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  world->rectTransform()->SetSizeDelta({200, 100});
  o->transform().SetPosition({10, 2, 5});
  o->transform().SetLocalScale(glm::vec3(0.01f));
  GameObject* child = scene.CreateGameObject("back", o);
  auto* rt = child->AddComponent<RectTransform>();
  // Anchors at opposite corners with no size delta stretch the child over the whole canvas, so the
  // quad's bounds are the canvas's bounds.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  child->AddComponent<Image>();
  batch.Clear();
  // Adds this canvas directly instead of through Build, so the batch holds its one quad and
  // nothing from other canvases.
  builder.AddCanvas(*world, batch);
  ASSERT_EQ(batch.vertices().size(), 6u);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : batch.vertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // At scale 0.01 the 200 x 100 canvas is 2 x 1 world units. Centred on (10, 2, 5), it spans x
  // from 9 to 11 and y from 1.5 to 2.5 at z = 5.
  EXPECT_NEAR(glm::distance(lo, glm::vec3(9, 1.5f, 5)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(hi, glm::vec3(11, 2.5f, 5)), 0, 1e-4f);
}

}  // namespace
}  // namespace engine
