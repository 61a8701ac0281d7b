/*
 * Follows a pointer from raw screen coordinates to the object that receives it. A scene of
 * overlapping images on three canvases has a recorder on each image, and the recorders append to
 * one shared log, so tests can compare both who was called and in what order. Some tests only ask
 * what lies under a point, while others send down, move, up and cancel sequences with one or more
 * fingers. Table-driven cases build a new scene each time, because a change or an unfinished press
 * would carry over to the next case.
 */
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The log is held by reference and shared by the scene's recorders, which is what makes the
  // order between objects visible. It must outlive any event they receive.
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void OnPointerDown(const PointerEventData& e) override { Write("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Write("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Write("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Write("begin", e); }
  void OnDrag(const PointerEventData& e) override { Write("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Write("end", e); }

  // The data of the latest event only, overwritten by each new one, and empty until the first
  // arrives.
  std::optional<PointerEventData> last;

 private:
  void Write(const char* what, const PointerEventData& e) {
    log_.push_back(name() + ":" + what);
    last = e;
  }
  std::vector<std::string>& log_;
};

// Screen layout (pixels; the canvas is 540 x 960 units at 2 pixels a unit, centre (540, 960)):
//   back   x 140..940, y 560..1360      front  x 440..840, y 760..1160 (a later sibling: above back)
//   badge  x 700..780, y 1020..1100 (child of front)
//   popup canvas, sorting order 1: dialog x 240..440, y 860..1060
//   hud canvas, sorting order -1: hud over the whole screen
struct RoutingScene : test::UiScene {
  // Creation order matters here: front comes after back and is therefore drawn above it. Positions
  // are offsets from the parent's centre in units, so front at (50, 0) is centred at 540 + 100 =
  // 640 pixels, and badge at (50, 50) within it at (740, 1060).
  RoutingScene() {
    back = ImageAt("back", {0, 0}, {400, 400});
    front = ImageAt("front", {50, 0}, {200, 200});
    badge = ImageAt("badge", {50, 50}, {40, 40}, &front->gameObject());
    popupCanvas = Overlay("popup", 1);
    dialog = ImageAt("dialog", {-100, 0}, {100, 100}, &popupCanvas->gameObject());
    hudCanvas = Overlay("hudCanvas", -1);
    hud = ImageAt("hud", {0, 0}, {540, 960}, &hudCanvas->gameObject());
    for (Image* image : {back, front, badge, dialog, hud}) image->gameObject().AddComponent<Recorder>(log);
  }

  Canvas* Overlay(const std::string& name, int sortingOrder) {
    GameObject* o = scene.CreateGameObject(name);
    auto* c = o->AddComponent<Canvas>();
    // These canvases get no scaler, so the factor is set by hand to match the main canvas's 2
    // pixels a unit.
    c->SetScaleFactor(2);
    c->sortingOrder = sortingOrder;
    return c;
  }

  // Asks the raycast directly and sends no event, so it leaves the log and the press state alone
  // and also names objects that have no handlers.
  std::string HitName(glm::vec2 p) const {
    GameObject* hit = input.Raycast(p);
    return hit != nullptr ? hit->name() : "none";
  }

  // Refers to the runtime's own input system. The runtime belongs to the base class and so exists
  // before this is initialised.
  UiInput& input = runtime.System<UiInput>();
  std::vector<std::string> log;
  Image* back = nullptr;
  Image* front = nullptr;
  Image* badge = nullptr;
  Image* dialog = nullptr;
  Image* hud = nullptr;
  Canvas* popupCanvas = nullptr;
  Canvas* hudCanvas = nullptr;
};

// The fixture is a routing scene itself, which lets simple tests use its members directly.
class PointerRouting : public testing::Test, public RoutingScene {};

TEST_F(PointerRouting, TheTopmostElementUnderThePointTakesIt) {
  struct Case {
    glm::vec2 point;
    const char* expected;
  };
  // Points are chosen on edges as well as inside. Back's lower-left corner (140, 560) still hits
  // it, while one pixel to the left falls through to the hud.
  const std::vector<Case> cases = {
      {{740, 1060}, "badge"},                          // child above its parent
      {{600, 900}, "front"},                           // later sibling above the earlier one
      {{200, 600}, "back"},   {{300, 960}, "dialog"},  // higher sorting order above the main canvas
      {{439, 960}, "dialog"},                          // dialog and front overlap at their shared edge
      {{440, 1100}, "front"}, {{50, 50}, "hud"},       // lower sorting order, uncovered
      {{140, 560}, "back"},                            // corners count as inside
      {{139, 560}, "hud"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(c.point), c.expected) << c.point.x << "," << c.point.y;

  input.PointerDown({740, 1060});
  // Only the topmost element hears of the press. Front has a recorder too and is badge's parent,
  // but it is not told once badge has handled the event.
  EXPECT_EQ(log, (std::vector<std::string>{"badge:down"}));
}

TEST_F(PointerRouting, WhatLetsAPointerThrough) {
  struct Case {
    const char* name;
    std::function<void(RoutingScene&)> change;
    glm::vec2 point;
    const char* expected;
  };
  // The case lambdas capture this helper by reference, so it has to stay alive until the loop
  // below has run them.
  auto group = [](Image* on) { return on->gameObject().AddComponent<CanvasGroup>(); };
  // The points are picked so that a miss has a known next target. (600, 900) lies on front and
  // back, (740, 1060) on badge, front and back, and (300, 960) on dialog and back. When the whole
  // main canvas is disabled, only the hud is left. The case scaled to nothing probes (640, 960),
  // the very point front shrinks to.
  const std::vector<Case> cases = {
      {"nothing changed", [](RoutingScene&) {}, {600, 900}, "front"},
      {"group not blocking raycasts",
       [&](RoutingScene& t) { group(t.front)->blocksRaycasts = false; },
       {600, 900},
       "back"},
      {"...nor its children",
       [&](RoutingScene& t) { group(t.front)->blocksRaycasts = false; },
       {740, 1060},
       "back"},
      {"a child group that ignores its parents blocks again",
       [&](RoutingScene& t) {
         group(t.front)->blocksRaycasts = false;
         group(t.badge)->ignoreParentGroups = true;
       },
       {740, 1060},
       "badge"},
      {"a disabled group has no effect",
       [&](RoutingScene& t) {
         CanvasGroup* g = group(t.front);
         g->blocksRaycasts = false;
         g->SetEnabled(false);
       },
       {600, 900},
       "front"},
      {"a transparent group still blocks",
       [&](RoutingScene& t) { group(t.front)->SetAlpha(0); },
       {600, 900},
       "front"},
      {"a non-interactable group still blocks",
       [&](RoutingScene& t) { group(t.front)->interactable = false; },
       {600, 900},
       "front"},
      {"not a raycast target", [](RoutingScene& t) { t.front->raycastTarget = false; }, {600, 900}, "back"},
      {"transparent image is still a target",
       [](RoutingScene& t) {
         t.front->SetColor({1, 1, 1, 0});
       },
       {600, 900},
       "front"},
      {"disabled image", [](RoutingScene& t) { t.front->SetEnabled(false); }, {600, 900}, "back"},
      {"inactive object and children",
       [](RoutingScene& t) { t.front->gameObject().SetActive(false); },
       {740, 1060},
       "back"},
      {"disabled canvas", [](RoutingScene& t) { t.canvas->SetEnabled(false); }, {600, 900}, "hud"},
      {"scaled to nothing",
       [](RoutingScene& t) {
         t.front->transform().SetLocalScale({0, 0, 1});
       },
       {640, 960},
       "back"},
      {"sorting order changed", [](RoutingScene& t) { t.hudCanvas->sortingOrder = 5; }, {600, 900}, "hud"},
      {"destroyed canvas",
       [](RoutingScene& t) { t.runtime.DestroyImmediate(&t.popupCanvas->gameObject()); },
       {300, 960},
       "back"},
  };
  for (const Case& c : cases) {
    // A new scene per case, since the changes are destructive and are not undone.
    RoutingScene fresh;
    c.change(fresh);
    EXPECT_EQ(fresh.HitName(c.point), c.expected) << c.name;
  }
}

TEST_F(PointerRouting, EqualSortingOrdersStackInHierarchyOrder) {
  Canvas* second = Overlay("second", 1);
  // Covers exactly the same rectangle as dialog at the same sorting order, so only the hierarchy
  // can decide between them.
  ImageAt("toast", {-100, 0}, {100, 100}, &second->gameObject());
  EXPECT_EQ(HitName({300, 960}), "toast");
  // Moving the first popup canvas to the end of the roots puts it on top.
  GameObject* holder = scene.CreateGameObject("holder");
  // Holder was created last, so moving popup under it places popup after second in the hierarchy.
  popupCanvas->gameObject().SetParentObject(holder);
  EXPECT_EQ(HitName({300, 960}), "dialog");
  std::vector<Canvas*> order = input.CanvasesInDrawOrder();
  // The four are the main, popup, hud and second canvases. The list runs from bottom to top, so
  // hud with order -1 comes first.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.front(), hudCanvas);
  EXPECT_EQ(order.back(), popupCanvas);
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOverThePressedElement) {
  struct Case {
    const char* name;
    // The point given with a cancel is not used.
    std::vector<std::pair<char, glm::vec2>> steps;  // 'd' down, 'm' move, 'u' up, 'c' cancel
    std::vector<std::string> expected;
  };
  const glm::vec2 onFront{600, 900};
  const glm::vec2 onFront2{605, 905};
  const glm::vec2 onBack{200, 600};
  const glm::vec2 onBadge{740, 1060};
  // Going out and back shows two rules. The first move is 500 pixels long and so raises both begin
  // and drag, and a drag does not rule out a click as long as the release is over the pressed
  // element. The end of the drag is reported last, after up and click. A release over badge is no
  // click on front, although badge is its child.
  const std::vector<Case> cases = {
      {"press and release", {{'d', onFront}, {'u', onFront2}}, {"front:down", "front:up", "front:click"}},
      {"released elsewhere: up to the pressed one, no click",
       {{'d', onFront}, {'u', onBack}},
       {"front:down", "front:up"}},
      {"released over a child of the pressed one",
       {{'d', onFront}, {'u', onBadge}},
       {"front:down", "front:up"}},
      {"out and back before the release",
       {{'d', onFront}, {'m', onBack}, {'m', onFront2}, {'u', onFront2}},
       {"front:down", "front:begin", "front:drag", "front:drag", "front:up", "front:click", "front:end"}},
      {"cancelled", {{'d', onFront}, {'c', {}}}, {"front:down", "front:up"}},
      {"release without a press", {{'u', onFront}}, {}},
      {"pressed twice: the lost release is made up, without a click",
       {{'d', onFront}, {'d', onBack}, {'u', onBack}},
       {"front:down", "front:up", "back:down", "back:up", "back:click"}},
  };
  for (const Case& c : cases) {
    RoutingScene t;
    for (const auto& [kind, p] : c.steps) {
      if (kind == 'd') t.input.PointerDown(p);
      if (kind == 'm') t.input.PointerMove(p);
      if (kind == 'u') t.input.PointerUp(p);
      if (kind == 'c') t.input.PointerCancel();
    }
    EXPECT_EQ(t.log, c.expected) << c.name;
    // Whatever the sequence, cancelled or pressed twice, no pointer may be left marked as down.
    EXPECT_FALSE(t.input.IsPointerDown()) << c.name;
  }
}

TEST_F(PointerRouting, DragsBeginPastTheThreshold) {
  auto* recorder = front->GetComponent<Recorder>();
  // Set explicitly so that the distances below do not depend on the default.
  input.dragThreshold = 10;
  input.PointerDown({600, 900});
  input.PointerMove({606, 906});  // 8.5 px: still a press
  EXPECT_EQ(log, (std::vector<std::string>{"front:down"}));
  // Distance is measured from the press and not from the last move: this point is 10 pixels from
  // (600, 900) but only about 7 from (606, 906). Reaching the threshold exactly is enough to start
  // the drag.
  input.PointerMove({610, 900});
  input.PointerMove({650, 880});
  EXPECT_EQ(log, (std::vector<std::string>{"front:down", "front:begin", "front:drag", "front:drag"}));
  ASSERT_TRUE(recorder->last.has_value());
  // The delta runs from the previous move, (610, 900) to (650, 880), while the press position
  // stays where the finger went down.
  EXPECT_EQ(recorder->last->delta, glm::vec2(40, -20));
  EXPECT_EQ(recorder->last->pressPosition, glm::vec2(600, 900));
  EXPECT_TRUE(recorder->last->dragging);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(650, 880));
  input.PointerUp({100, 100});
  // The drag ends on front although the pointer was released elsewhere, and by then the event no
  // longer reports dragging.
  EXPECT_EQ(log.back(), "front:end");
  EXPECT_FALSE(recorder->last->dragging);
}

// Each finger id keeps its own pressed element. Finger 2 both presses and releases over back and
// clicks it, undisturbed by finger 1 lifting at the same point.
TEST_F(PointerRouting, FingersAreTrackedApart) {
  input.PointerDown({600, 900}, 1);
  input.PointerDown({200, 600}, 2);
  input.PointerUp({200, 600}, 1);  // finger 1 lifted over back: front's release, no click
  input.PointerUp({200, 600}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"front:down", "back:down", "front:up", "back:up", "back:click"}));
  // An id that was not pressed has no position, which callers must check before reading it.
  EXPECT_FALSE(input.pointerPosition(7).has_value());
}

// A handler that lies under a plain image receives what lands on the image; an image without handlers
// above it swallows the pointer.
TEST_F(PointerRouting, EventsBubbleToTheNearestHandlerAndStopAtTheTopmostTarget) {
  GameObject* buttonObject = &ImageAt("button", {-200, -400}, {100, 100})->gameObject();
  auto* button = buttonObject->AddComponent<Button>();
  // The icon has no handler and covers the button's centre, so the press has to climb from it to
  // the button.
  ImageAt("icon", {0, 0}, {50, 50}, buttonObject);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  const glm::vec2 onIcon{140, 160};  // button centre on the screen
  input.PointerDown(onIcon);
  input.PointerUp(onIcon);
  EXPECT_EQ(clicks, 1);

  // A full-screen backdrop on a higher canvas blocks the button beneath it.
  Canvas* modal = Overlay("modal", 10);
  ImageAt("backdrop", {0, 0}, {540, 960}, &modal->gameObject());
  input.PointerDown(onIcon);
  input.PointerUp(onIcon);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, HandlersMayDestroyWhatTheyAreRoutedThrough) {
  GameObject* buttonObject = &ImageAt("close", {-200, -400}, {100, 100})->gameObject();
  auto* button = buttonObject->AddComponent<Button>();
  // Switches off the canvas that holds the button while its click is still being delivered, so the
  // input system must cope with its target vanishing under it.
  button->onClick.Add([&] { canvasObject->SetActive(false); });
  input.PointerDown({140, 160});
  input.PointerMove({300, 300});
  input.PointerUp({140, 160});
  // With the main canvas inactive, front no longer counts and the hud beneath takes the point.
  EXPECT_EQ(HitName({600, 900}), "hud");

  // A press whose target is destroyed before the release ends quietly.
  input.PointerDown({300, 960});
  // The pressed dialog and its recorder are destroyed with the canvas while the pointer is still
  // down. The move and release that follow must not reach them, nor be passed on to the hud that
  // now lies there.
  runtime.DestroyImmediate(&popupCanvas->gameObject());
  input.PointerMove({320, 980});
  input.PointerUp({300, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"dialog:down"}));
}

// The joystick's touch area: a transparent full-screen image that takes the press wherever it lands and
// reads the finger's position each frame.
TEST_F(PointerRouting, AFullScreenTransparentAreaTracksTheFinger) {
  Canvas* joystickCanvas = Overlay("joystickCanvas", 0);
  GameObject* area = scene.CreateGameObject("area", &joystickCanvas->gameObject());
  auto* rect = area->AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero size delta make the area follow the screen whatever
  // its size.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  area->AddComponent<Image>()->SetColor({1, 1, 1, 0});
  auto* recorder = area->AddComponent<Recorder>(log);

  input.PointerDown({10, 20}, 0);
  input.PointerMove({30, 40}, 0);
  glm::vec2 local;
  // The position can be read here because finger 0 is still down. It is the one from the latest
  // move.
  ASSERT_TRUE(rect->ScreenPointToLocalPoint(*input.pointerPosition(0), local));
  // The point (30, 40) is (15, 20) units from the lower-left corner. The local origin is the
  // centre, so half the canvas is subtracted, giving (-255, -460).
  EXPECT_EQ(local, glm::vec2(15 - 270, 20 - 480));
  input.PointerUp({1000, 1900}, 0);
  // The release is far from the last move yet adds no drag of its own, and it still clicks because
  // the area covers that point too.
  EXPECT_EQ(log, (std::vector<std::string>{"area:down", "area:begin", "area:drag", "area:up", "area:click",
                                           "area:end"}));
  EXPECT_EQ(recorder->last->position, glm::vec2(1000, 1900));
}

TEST(WorldSpacePointers, NeedTheCameraAndLieBelowTheScreenCanvases) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* root = scene.CreateGameObject("world canvas");
  auto* worldCanvas = root->AddComponent<Canvas>();
  worldCanvas->renderMode = RenderMode::WorldSpace;
  // Far above the other orders used here, to show later that it does not lift a world canvas over
  // a screen one.
  worldCanvas->sortingOrder = 100;
  worldCanvas->rectTransform()->SetSizeDelta({200, 100});
  root->transform().SetPosition({3, 2, 0});
  // 200 x 100 units become 2 x 1 in world space around (3, 2), which at 100 pixels a metre covers
  // x 200 to 400 and y 150 to 250. The sign's point is its centre, and x = 401 is just outside.
  root->transform().SetLocalScale({0.01f, 0.01f, 1});
  root->AddComponent<Image>();

  UiInput& input = runtime.System<UiInput>();
  const glm::vec2 onSign{300, 200};
  // Without a projection a world canvas has no place on the screen, so it cannot be hit.
  EXPECT_EQ(input.Raycast(onSign), nullptr);
  // A camera looking down -z, 100 pixels a metre.
  input.SetWorldToScreen([](const glm::vec3& p) { return std::optional<glm::vec2>(glm::vec2(p) * 100.0f); });
  EXPECT_EQ(input.Raycast(onSign), root);
  EXPECT_EQ(input.Raycast({401, 200}), nullptr);
  // Behind the camera: nothing.
  input.SetWorldToScreen([](const glm::vec3&) { return std::optional<glm::vec2>(); });
  EXPECT_EQ(input.Raycast(onSign), nullptr);

  input.SetWorldToScreen([](const glm::vec3& p) { return std::optional<glm::vec2>(glm::vec2(p) * 100.0f); });
  Screen::SetSize(1080, 1920);
  GameObject* hud = scene.CreateGameObject("hud");
  // Order -5 still wins against the world canvas's 100, as sorting orders do not compare across
  // the two kinds. There is no scaler here, so the cover's size in units is its size in pixels.
  hud->AddComponent<Canvas>()->sortingOrder = -5;
  GameObject* cover = scene.CreateGameObject("cover", hud);
  cover->AddComponent<Image>()->rectTransform()->SetSizeDelta({1080, 1920});
  EXPECT_EQ(input.Raycast(onSign), cover);
  // The screen size is shared state outside the runtime, so it is put back for the tests that
  // follow.
  Screen::Reset();
}

}  // namespace
}  // namespace engine
