/*
 * Runs fades, fills, colour changes and anchored moves on a small UI tree and reads the results
 * back from the components. The tweens start together and differ in length, so each stop on the
 * timeline finds some finished, some halfway and one still in its delay. At the end a tween is
 * killed through its target component, and the panel is destroyed while another is running.
 */
#include "engine/anim/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/anim/TweenManager.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

TEST(UiTweens, DriveTheElementsAndDieWithThem) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("ui");
  GameObject* panel = scene.CreateGameObject("panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  // Reuses a RectTransform the panel already has and adds one only if there is none.
  auto* rect = panel->GetComponent<RectTransform>() != nullptr ? panel->GetComponent<RectTransform>()
                                                               : panel->AddComponent<RectTransform>();
  auto* image = scene.CreateGameObject("bar", panel)->AddComponent<Image>();
  auto* label = scene.CreateGameObject("label", panel)->AddComponent<Image>();
  // Start values have to be set before the tweens run, since each tween is given only where to
  // end.
  group->SetAlpha(0);
  image->SetFillAmount(0);
  rect->SetAnchoredPosition({350, 20});
  label->SetColor({1, 1, 1, 0});

  UiTweens::Fade(*group, 1, 0.3f).SetEase(Ease::Linear);
  UiTweens::Fill(*image, 0.5f, 0.1f).SetEase(Ease::Linear);
  UiTweens::AnchorPosX(*rect, 0, 0.35f).SetEase(Ease::Linear);
  UiTweens::Fade(*label, 1, 0.8f).SetEase(Ease::Linear).SetDelay(2);
  UiTweens::Color(*image, {1, 0, 0, 1}, 0.2f);
  // At 0.15 s the fade is at half of 0.3 s, the fill has been done since 0.1 s, and x is 350 * (1
  // - 0.15 / 0.35) = 200. AnchorPosX leaves y alone.
  runtime.Advance(0.15);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
  EXPECT_EQ(image->fillAmount(), 0.5f);
  EXPECT_NEAR(rect->anchoredPosition().x, 350 * (1 - 0.15f / 0.35f), 0.1f);
  EXPECT_EQ(rect->anchoredPosition().y, 20);
  runtime.Advance(0.25);
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 20));
  EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(label->color().a, 0) << "still in its delay";
  runtime.Advance(2.0);
  EXPECT_NEAR(label->color().a, 0.4f / 0.8f, 0.03f);  // 2.4 s: 0.4 s into the fade

  // The target is the component itself, and the label's fade has 0.4 s left, so exactly one tween
  // is found.
  EXPECT_EQ(runtime.System<TweenManager>().KillTarget(label), 1);
  UiTweens::AnchorPos(*rect, {0, 300}, 0.2f);
  // Takes the bar and the label along as children of the panel. The move begun just above has not
  // ended, and it must not write to the destroyed rect during the next Advance.
  runtime.DestroyImmediate(panel);
  runtime.Advance(0.5);
  EXPECT_EQ(runtime.System<TweenManager>().ActiveCount(), 0);
}

}  // namespace
