/*
 * Builds small canvases through UiScene, runs the layout group on them and compares the resulting
 * child rectangles with hand-computed ones. The first test walks a table of alignment and sizing
 * flags, with a fresh scene per case. The second follows one list as height control is switched on
 * and a row is added. Both measure through InParent, since anchors and pivots differ between
 * children.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/LayoutElement.h"

namespace engine {
namespace {

// The rectangle of `r` in its parent's local space.
Rect InParent(const RectTransform& r) {
  Rect own = r.rect();
  // The own rectangle is measured from the pivot, so adding the pivot's position gives the
  // lower-left corner in the parent. For b in the upper left case, pivot (0.2, 0.9) and size 80 x
  // 30 give a minimum of (-16, -27); a pivot at (-124, 112) then yields (-140, 85).
  glm::vec2 min = r.localPivotPosition() + own.min();
  return {min.x, min.y, own.width, own.height};
}

TEST(VerticalLayoutGroup, StacksChildrenWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    Alignment alignment;
    // Expanding only matters on an axis the group also controls: the case with both expand flags
    // but no control expects the same rectangles as plain upper left.
    bool controlWidth, expandWidth, controlHeight, expandHeight;
    Rect a, b;
  };
  // The panel is 300 x 400 units, centred: x -150..150, y -200..200. Padding: left 10, right 20, top 30,
  // bottom 40, so the inner area is x -140..130, y -160..170. Children: a 100 x 50, b 80 x 30, spacing 5.
  const std::vector<Case> cases = {
      {"upper left",
       Alignment::UpperLeft,
       false,
       false,
       false,
       false,
       {-140, 120, 100, 50},
       {-140, 85, 80, 30}},
      {"middle centre",
       Alignment::MiddleCenter,
       false,
       false,
       false,
       false,
       {-55, -2.5f, 100, 50},
       {-45, -37.5f, 80, 30}},
      {"lower right",
       Alignment::LowerRight,
       false,
       false,
       false,
       false,
       {30, -125, 100, 50},
       {50, -160, 80, 30}},
      {"widths forced to the inner width",
       Alignment::UpperRight,
       true,
       true,
       false,
       false,
       {-140, 120, 270, 50},
       {-140, 85, 270, 30}},
      {"expand without control keeps sizes",
       Alignment::UpperLeft,
       false,
       true,
       false,
       true,
       {-140, 120, 100, 50},
       {-140, 85, 80, 30}},
      {"spare height shared out",
       Alignment::UpperLeft,
       false,
       false,
       true,
       true,
       {-140, -2.5f, 100, 172.5f},
       {-140, -160, 80, 152.5f}},
  };
  for (const Case& c : cases) {
    test::UiScene ui;
    RectTransform* panel =
        ui.Element("panel", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 400});
    GameObject* p = &panel->gameObject();
    auto* layout = p->AddComponent<VerticalLayoutGroup>();
    layout->padding = {10, 20, 30, 40};
    layout->spacing = 5;
    // Alignment places the stack as a block vertically, but each child by itself horizontally.
    // Middle centre: the stack is 50 + 5 + 30 = 85 of 330 high, so 122.5 stays free above it and
    // a's bottom is 170 - 122.5 - 50 = -2.5.
    layout->childAlignment = c.alignment;
    layout->childControlWidth = c.controlWidth;
    layout->childForceExpandWidth = c.expandWidth;
    layout->childControlHeight = c.controlHeight;
    // With height control, the spare 330 - 85 = 245 is split equally, 122.5 per child, giving
    // 172.5 and 152.5.
    layout->childForceExpandHeight = c.expandHeight;
    // Odd pivots and stretched anchors: the group pins children to its corner whatever they were.
    RectTransform* a = ui.Element("a", p, {0, 0}, {0, 0}, {0, 0}, {3, 3}, {100, 50});
    // The preferences repeat the plain sizes, so controlled heights start from the same 50 and 30
    // instead of 0.
    auto* aPrefers = a->gameObject().AddComponent<LayoutElement>();
    aPrefers->preferredWidth = 100;
    aPrefers->preferredHeight = 50;
    // At 500 x 500, an inactive child that was still counted would visibly shift b and the
    // preferred height.
    ui.Element("hidden", p, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {500, 500})->gameObject().SetActive(false);
    RectTransform* ignored = ui.Element("ignored", p, {0, 0}, {0, 0}, {.5f, .5f}, {7, 7}, {500, 500});
    ignored->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* b = ui.Element("b", p, {.5f, .5f}, {.5f, .5f}, {0.2f, 0.9f}, {0, 0}, {80, 30});
    auto* bPrefers = b->gameObject().AddComponent<LayoutElement>();
    bPrefers->preferredWidth = 80;
    bPrefers->preferredHeight = 30;

    layout->Rebuild();
    layout->Rebuild();  // a second pass changes nothing
    for (auto [child, expected] : {std::pair{a, c.a}, std::pair{b, c.b}}) {
      Rect r = InParent(*child);
      EXPECT_NEAR(r.x, expected.x, 1e-3f) << c.name << " " << child->name();
      EXPECT_NEAR(r.y, expected.y, 1e-3f) << c.name << " " << child->name();
      EXPECT_NEAR(r.width, expected.width, 1e-3f) << c.name << " " << child->name();
      EXPECT_NEAR(r.height, expected.height, 1e-3f) << c.name << " " << child->name();
    }
    EXPECT_EQ(ignored->anchoredPosition(), glm::vec2(7, 7)) << c.name;
    // Padding 30 + 40, heights 50 + 30 and spacing 5; sharing out spare height doesn't raise it.
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 155) << c.name;
  }
}

TEST(VerticalLayoutGroup, PreferredHeightsApplyWhenTheGroupControlsHeights) {
  test::UiScene ui;
  // The pivot is on the top edge, so local y is 0 there and rows run into negative y.
  GameObject* p =
      &ui.Element("list", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, 1}, {0, 0}, {200, 300})->gameObject();
  auto* layout = p->AddComponent<VerticalLayoutGroup>();
  RectTransform* row = ui.Element("row", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 10});
  row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 60;
  layout->Rebuild();
  // Without height control the preference of 60 is ignored and the row keeps its own 10.
  EXPECT_FLOAT_EQ(row->rect().height, 10);
  layout->childControlHeight = true;
  layout->Rebuild();
  EXPECT_FLOAT_EQ(row->rect().height, 60);

  // New rows are laid out on the next frame without an explicit rebuild; with no preference a controlled
  // height is 0.
  RectTransform* second = ui.Element("second", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 40});
  ui.runtime.Advance(ui.runtime.FrameDuration());
  // The first row fills 0 to -60, so the second one's top sits at -60.
  EXPECT_FLOAT_EQ(InParent(*second).yMax(), -60);
  EXPECT_FLOAT_EQ(second->rect().height, 0);
  EXPECT_FLOAT_EQ(layout->preferredHeight(), 60);
}

}  // namespace
}  // namespace engine
