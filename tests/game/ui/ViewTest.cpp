/*
 * Drives a View on a simulated clock: the tests call Show or Hide, advance the runtime, then read
 * the CanvasGroup's alpha, its two input flags and the counted events. ViewFixture builds a fresh
 * runtime, scene and view for each test, so the counts start at zero. Input does not simply follow
 * the fade: it comes on once a fade-in has ended, but goes off as soon as Hide is called.
 */
#include "game/ui/View.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace {

class TestView : public pellora::View<TestView> {};

struct ViewFixture {
  engine::Runtime runtime;
  TestView* view = nullptr;
  int shows = 0, hides = 0, finishes = 0;

  // The listeners capture this, so a fixture must stay where it was built. They are added after
  // the component, so whatever it raises while being added is not counted.
  ViewFixture() {
    view = runtime.CreateScene("s").CreateGameObject("popup")->AddComponent<TestView>();
    view->OnShow.Add([this] { ++shows; });
    view->OnHide.Add([this] { ++hides; });
    view->OnTransitionFinished.Add([this] { ++finishes; });
  }
  engine::CanvasGroup& group() { return *view->Group(); }
};

TEST(View, StartsHiddenAndTakesNoInput) {
  ViewFixture f;
  EXPECT_FALSE(f.view->IsVisible());
  EXPECT_EQ(f.group().alpha(), 0.0f);
  EXPECT_FALSE(f.group().interactable);
  EXPECT_FALSE(f.group().blocksRaycasts);
}

TEST(View, BecomesInteractiveOnlyAtTheEndOfItsFadeIn) {
  ViewFixture f;
  f.view->Show();
  EXPECT_EQ(f.shows, 1);
  // Halfway through a fade-in of about 0.3 s; the next step brings the total to 0.35 s, past its
  // end.
  f.runtime.Advance(0.15);
  EXPECT_NEAR(f.group().alpha(), 0.5f, 0.05f);
  EXPECT_FALSE(f.group().interactable);
  EXPECT_FALSE(f.group().blocksRaycasts);
  EXPECT_EQ(f.finishes, 0);
  f.runtime.Advance(0.2);
  EXPECT_EQ(f.group().alpha(), 1.0f);
  EXPECT_TRUE(f.group().interactable);
  EXPECT_TRUE(f.group().blocksRaycasts);
  EXPECT_EQ(f.finishes, 1);
  f.runtime.Advance(1.0);
  EXPECT_EQ(f.finishes, 1);
}

TEST(View, ShowOnAVisibleViewFadesInAgainFromTransparent) {
  ViewFixture f;
  f.view->Show();
  f.runtime.Advance(0.5);
  ASSERT_EQ(f.group().alpha(), 1.0f);
  f.view->Show();
  EXPECT_EQ(f.group().alpha(), 0.0f);
  EXPECT_FALSE(f.group().interactable);
  f.runtime.Advance(0.1);
  EXPECT_LT(f.group().alpha(), 0.5f);
  EXPECT_EQ(f.shows, 2);
}

TEST(View, HideOnAHiddenViewRaisesOnHideWithoutATransition) {
  ViewFixture f;
  f.view->Hide();
  EXPECT_EQ(f.hides, 1);
  EXPECT_FALSE(f.view->InTransition());
  f.runtime.Advance(0.5);
  EXPECT_EQ(f.finishes, 0);
}

TEST(View, HideFadesOutWithItsOwnDurationAndStopsInputAtOnce) {
  ViewFixture f;
  f.view->m_FadeOutDuration = 1.0f;
  f.view->Show();
  f.runtime.Advance(0.5);
  f.view->Hide();
  EXPECT_FALSE(f.group().interactable);
  EXPECT_FALSE(f.group().blocksRaycasts);
  // Half of the 1 s set above leaves alpha near 0.5. The two finishes counted below are the
  // fade-in's and this fade-out's.
  f.runtime.Advance(0.5);
  EXPECT_NEAR(f.group().alpha(), 0.5f, 0.05f);
  f.runtime.Advance(0.6);
  EXPECT_EQ(f.group().alpha(), 0.0f);
  EXPECT_FALSE(f.view->IsVisible());
  EXPECT_EQ(f.finishes, 2);
}

TEST(View, IsTheSingleInstanceOfItsKind) {
  ViewFixture f;
  EXPECT_EQ(TestView::Instance(), f.view);
}

}  // namespace
