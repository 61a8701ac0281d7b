/*
 * Opens and closes windows on a simulated clock and checks the statuses they pass through, then
 * tests some widgets on their own. WindowFixture::Make assembles a window object, lets the test
 * add children to it, wakes it and records each later status change in seen. A plain WindowImpl
 * runs through its statuses inside the Open or Close call, while the animated kinds need Advance
 * to reach Opened or Closed. The widget tests at the end use a bare runtime or call static
 * functions directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/SafeAreaFitter.h"
#include "game/ui/SplashImageUI.h"
#include "game/ui/TutoJoystickUI.h"
#include "game/ui/WindowKinds.h"

using pellora::WindowVisibilityStatus;

namespace {

struct WindowFixture {
  engine::Runtime runtime;
  engine::Scene* scene = &runtime.CreateScene("s");
  std::vector<WindowVisibilityStatus> seen;

  // The object is created inactive and activated only after fill has run, so the window wakes with
  // its child references and authored values already in place. The status listener is added last:
  // changes made while waking do not reach seen, which therefore starts empty. The listener
  // captures this, so the fixture must not move afterwards.
  template <class W>
  W* Make(const std::function<void(engine::GameObject&, W&)>& fill = {}) {
    engine::GameObject* object = scene->CreateGameObject("window", nullptr, false);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::CanvasGroup>();
    W* window = object->AddComponent<W>();
    if (fill) fill(*object, *window);
    object->SetActive(true);
    window->OnVisibilityStatusChanged().Add([this](pellora::IWindow* w) { seen.push_back(w->VisibilityStatus()); });
    return window;
  }
};

TEST(WindowImpl, OpensOnlyWhenClosedAndClosesOnlyWhenOpen) {
  WindowFixture f;
  auto* window = f.Make<pellora::WindowImpl>();
  auto* canvas = window->GetComponent<engine::Canvas>();
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closed);
  EXPECT_FALSE(canvas->enabled());

  // Closing a closed window must raise no status change at all, not even a repeated Closed.
  window->Close();
  EXPECT_TRUE(f.seen.empty());
  window->Open();
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(f.seen, (std::vector{WindowVisibilityStatus::Opening, WindowVisibilityStatus::Opened}));
  window->Open();
  EXPECT_EQ(f.seen.size(), 2u);
  window->Close();
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closed);
  EXPECT_FALSE(canvas->enabled());
  // Two changes from opening and two from closing; the second Open added none.
  EXPECT_EQ(f.seen.size(), 4u);
}

TEST(WindowImpl, GivesBackTheAuthoredInteractivityWhenOpened) {
  WindowFixture f;
  // Set before the window wakes, so false is the authored value. Opening has to restore that value
  // and not simply switch interactable on; blocksRaycasts was left alone and comes back true.
  auto* window = f.Make<pellora::WindowImpl>([](engine::GameObject& o, pellora::WindowImpl&) {
    o.GetComponent<engine::CanvasGroup>()->interactable = false;
  });
  auto* group = window->GetComponent<engine::CanvasGroup>();
  window->Open();
  EXPECT_FALSE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
}

TEST(CurrencyWindow, SlidesItsCounterInAndOut) {
  WindowFixture f;
  engine::RectTransform* widget = nullptr;
  auto* window = f.Make<pellora::CurrencyWindow>([&](engine::GameObject& o, pellora::CurrencyWindow& w) {
    engine::GameObject* child = f.scene->CreateGameObject("counter", &o);
    widget = child->AddComponent<engine::RectTransform>();
    child->AddComponent<engine::Text>();
    w.currencyUI = child->AddComponent<pellora::CurrencyUI>();
  });
  // Before the first opening the counter stands at 350, yet a close leaves it at 300, so the two
  // resting places are checked separately.
  EXPECT_EQ(widget->anchoredPosition().x, 350);
  window->Open();
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Opening);
  f.runtime.Advance(0.2);
  EXPECT_GT(widget->anchoredPosition().x, 0);
  // Closing mid-slide turns it round: the opening never completes.
  window->Close();
  f.runtime.Advance(0.3);
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closed);
  EXPECT_NEAR(widget->anchoredPosition().x, 300, 1e-3);
  // The listener would have recorded an Opened even if it lasted a moment, so a count of zero
  // shows that the interrupted slide never reported completion.
  EXPECT_EQ(std::count(f.seen.begin(), f.seen.end(), WindowVisibilityStatus::Opened), 0);
  window->Open();
  f.runtime.Advance(0.4);
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Opened);
  EXPECT_NEAR(widget->anchoredPosition().x, 0, 1e-3);
}

TEST(WinWindow, ItsButtonClosesItAfterThePanelRose) {
  WindowFixture f;
  engine::RectTransform* panel = nullptr;
  engine::Button* button = nullptr;
  auto* window = f.Make<pellora::WinWindow>([&](engine::GameObject& o, pellora::WinWindow& w) {
    panel = f.scene->CreateGameObject("panel", &o)->AddComponent<engine::RectTransform>();
    engine::GameObject* next = f.scene->CreateGameObject("next", &o);
    next->AddComponent<engine::RectTransform>();
    button = next->AddComponent<engine::Button>();
    w.panel = panel;
    w.button = next->AddComponent<pellora::ButtonUI>();
  });
  // Waking already puts the parts at their starting pose, the panel 700 units up and the button at
  // scale zero, before Open is called.
  EXPECT_EQ(panel->anchoredPosition().y, 700);
  EXPECT_EQ(button->transform().localScale().x, 0);
  window->Open();
  f.runtime.Advance(0.4);
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Opened);
  EXPECT_NEAR(panel->anchoredPosition().y, 0, 1e-3);
  EXPECT_NEAR(button->transform().localScale().x, 1, 1e-3);
  // Press only starts the closing: the status is Closing right after the call, and Closed is
  // reached once time has advanced.
  button->Press();
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closing);
  f.runtime.Advance(0.3);
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closed);
}

TEST(TransitionScreenWindow, FadesInHoldsFadesOutAndClosesItself) {
  WindowFixture f;
  engine::Image* image = nullptr;
  int full = 0, closed = 0;
  auto* window = f.Make<pellora::TransitionScreenWindow>([&](engine::GameObject& o, pellora::TransitionScreenWindow& w) {
    engine::GameObject* splash = f.scene->CreateGameObject("splash", &o);
    image = splash->AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0});
    w.splashImage = splash->AddComponent<pellora::SplashImageUI>();
    // These alphas run from 0 to 255 while the image colour runs from 0 to 1: 255 shows as 1.0
    // below, and 51 would be 0.2.
    w.splashImage->FullSplashAlpha = 255;
    w.splashImage->EndSplashAlpha = 51;
  });
  window->OnFullSplashScreen.Add([&] { ++full; });
  window->OnClosedSplashScreen.Add([&] { ++closed; });
  window->Open();
  // Measured from Open: at 1.05 s the full splash has been reported, at 1.65 s the image is fading
  // but not closed, and at 2.25 s the window has closed itself.
  f.runtime.Advance(1.05);
  EXPECT_EQ(full, 1);
  EXPECT_NEAR(image->color().a, 1.0f, 1e-3);
  f.runtime.Advance(0.6);
  EXPECT_EQ(closed, 0);
  EXPECT_LT(image->color().a, 1.0f);
  f.runtime.Advance(0.6);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(window->VisibilityStatus(), WindowVisibilityStatus::Closed);
  // The exact zero shows that the image does not stay at the end alpha of 51 once the window is
  // closed.
  EXPECT_EQ(image->color().a, 0.0f);
}

TEST(ProgressBarUI, ShowsWholePercentsAndFillsThreeImages) {
  // The percentage is rounded, so 42.6 gives 43. The 0.42 case guards the other side: 0.42f is
  // stored slightly below 0.42, and cutting off its product in double precision would give 41.
  EXPECT_EQ(pellora::ProgressBarUI::FormatPercent(0.426f), "43%");
  EXPECT_EQ(pellora::ProgressBarUI::FormatPercent(0.42f), "42%");
  EXPECT_EQ(pellora::ProgressBarUI::FormatPercent(0.0f), "0%");
  EXPECT_EQ(pellora::ProgressBarUI::FormatPercent(1.0f), "100%");

  engine::Runtime runtime;
  engine::GameObject* o = runtime.CreateScene("s").CreateGameObject("bar");
  auto* bar = o->AddComponent<pellora::ProgressBarUI>();
  bar->progressionImage = o->AddComponent<engine::Image>();
  bar->progressionText = o->AddComponent<engine::Text>();
  engine::GameObject* empty = runtime.CreateScene("t").CreateGameObject("empty");
  bar->transparentImageEmpty = empty->AddComponent<engine::Image>();
  // The text changes within the call, while the images are read only after time has passed. The
  // empty image takes the rest of the bar, 1 - 0.25 = 0.75.
  bar->SetProgression(0.25f);
  EXPECT_EQ(bar->progressionText->text(), "25%");
  runtime.Advance(0.2);
  EXPECT_NEAR(bar->progressionImage->fillAmount(), 0.25f, 1e-4);
  EXPECT_NEAR(bar->transparentImageEmpty->fillAmount(), 0.75f, 1e-4);
  // The raw setter is checked without advancing the clock, so both images must jump to their new
  // fill inside the call.
  bar->SetProgessionRaw(0.0f);
  EXPECT_EQ(bar->progressionImage->fillAmount(), 0.0f);
  EXPECT_EQ(bar->transparentImageEmpty->fillAmount(), 1.0f);
}

TEST(SafeAreaFitter, GrowsTheAreaByThreeQuartersOfItsBottomInset) {
  glm::vec2 min, max;
  // The area starts at y 100 and is 2200 high on a 2400 high screen. Three quarters of the bottom
  // inset is 75, so the top anchor is (100 + 2200 + 75) / 2400, about 0.99, and the bottom anchor
  // stays at 100 / 2400.
  pellora::SafeAreaFitter::FitAnchors({0, 100, 1080, 2200}, {1080, 2400}, min, max);
  EXPECT_NEAR(min.y, 100.0f / 2400.0f, 1e-6);
  EXPECT_NEAR(max.y, (100.0f + 2200.0f + 75.0f) / 2400.0f, 1e-6);
  EXPECT_NEAR(max.x, 1.0f, 1e-6);
  // A screen of zero size must not lead to a division by zero; the upper anchor falls back to the
  // full (1, 1).
  pellora::SafeAreaFitter::FitAnchors({0, 0, 0, 0}, {0, 0}, min, max);
  EXPECT_EQ(max, glm::vec2(1, 1));
}

TEST(TutoJoystickUI, TracesAFigureOfEight) {
  const glm::vec2 start = pellora::TutoJoystickUI::Lemniscate(200, 0);
  EXPECT_NEAR(start.x, 200, 1e-4);
  EXPECT_NEAR(start.y, 0, 1e-4);
  // A quarter turn brings the figure to its crossing point in the centre, so only the length is
  // compared with zero.
  const glm::vec2 quarter = pellora::TutoJoystickUI::Lemniscate(200, 3.14159265f / 2);
  EXPECT_NEAR(glm::length(quarter), 0, 1e-3);
}

}  // namespace
