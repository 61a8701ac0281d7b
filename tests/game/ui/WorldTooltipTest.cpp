/*
 * Plays world tooltips on a simulated clock and checks their text, their animations and the
 * callback that follows the last one to end. The Tooltip helper builds the label with a 0.3 s pop
 * and a 2 s fade, so the fade decides when a play is over. WorldTooltipHint sits on top of the
 * tooltip and calls for plays by itself; those tests watch PlayCount while a zone or an area
 * changes state.
 */
#include "game/ui/WorldTooltip.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnimVariants.h"
#include "game/ui/WorldTooltipHint.h"
#include "game/unlock/InteractableArea.h"

using pellora::WorldTooltip;

namespace {

// A label on a world canvas that pops up in 0.3 s and fades out over 2 s, as the content authors it.
struct Tooltip {
  engine::GameObject* object = nullptr;
  WorldTooltip* tooltip = nullptr;
  pellora::ScaleAnim* pop = nullptr;
  pellora::CanvasGroupAlphaAnim* fade = nullptr;
  engine::CanvasGroup* group = nullptr;

  // Everything is wired while the object is inactive, so the tooltip wakes with its label and
  // animations set. Without animations, pop and fade stay null and fxAnims stays empty, so such a
  // test must not touch them.
  explicit Tooltip(engine::Scene& scene, bool withAnimations = true) {
    object = scene.CreateGameObject("Tooltip", nullptr, false);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    group = object->AddComponent<engine::CanvasGroup>();
    engine::GameObject* label = scene.CreateGameObject("Label", object);
    label->AddComponent<engine::RectTransform>();
    tooltip = object->AddComponent<WorldTooltip>();
    tooltip->label = label->AddComponent<engine::Text>();
    if (withAnimations) {
      pop = object->AddComponent<pellora::ScaleAnim>();
      pop->m_Duration = 0.3f;
      pop->m_BaseScale = {0, 0, 0};
      fade = object->AddComponent<pellora::CanvasGroupAlphaAnim>();
      fade->canvasGroup = group;
      fade->duration = 2.0f;
      fade->startAlpha = 1;
      fade->endAlpha = 0;
      tooltip->fxAnims = {pop, fade};
    }
    object->SetActive(true);
  }
};

}  // namespace

TEST(WorldTooltip, PlaysEveryAnimationAndCallsBackOnceWhenTheLastEnds) {
  engine::Runtime runtime;
  Tooltip t(runtime.CreateScene("Game", 1));
  runtime.Advance(0.1);
  EXPECT_EQ(t.group->alpha(), 0.0f) << "unplayed, it stands as its animations end: faded out";

  int calls = 0;
  t.tooltip->Play("Next world!", [&calls] { ++calls; });
  EXPECT_EQ(t.tooltip->label->text(), "Next world!");
  // At 0.15 s the pop is half done and the fade has used only 7.5% of its time. At 0.65 s the pop
  // is over and the fade still runs, so no callback yet. At 2.15 s the fade has ended too and the
  // callback has run.
  runtime.Advance(0.15);
  EXPECT_TRUE(t.pop->IsPlaying());
  EXPECT_GT(t.group->alpha(), 0.8f);
  EXPECT_LT(t.object->transform().localScale().x, 1.0f) << "it is popping up";
  runtime.Advance(0.5);
  EXPECT_FALSE(t.pop->IsPlaying());
  EXPECT_TRUE(t.tooltip->IsPlaying()) << "the fade runs on";
  EXPECT_EQ(calls, 0);
  runtime.Advance(1.5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.tooltip->IsPlaying());
  EXPECT_EQ(t.group->alpha(), 0.0f);
  // Further time after the end must not bring the callback a second time.
  runtime.Advance(1);
  EXPECT_EQ(calls, 1);
}

TEST(WorldTooltip, APlayStartedAgainDropsTheFirstCallback) {
  engine::Runtime runtime;
  Tooltip t(runtime.CreateScene("Game", 1));
  int first = 0;
  int second = 0;
  t.tooltip->Play("A", [&first] { ++first; });
  runtime.Advance(1.0);
  t.tooltip->Play("B", [&second] { ++second; });
  // The first play would have ended at 2.0 s and the clock is now at 2.5 s, but the second is only
  // 1.5 s into its 2 s. At 2.2 s into it, only the second callback has run.
  runtime.Advance(1.5);
  EXPECT_EQ(second, 0) << "the second play restarted from the start";
  runtime.Advance(0.7);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(t.tooltip->label->text(), "B");
}

TEST(WorldTooltip, WithoutAnimationsNothingPlaysAndTheCallbackNeverRuns) {
  engine::Runtime runtime;
  Tooltip t(runtime.CreateScene("Game", 1), false);
  int calls = 0;
  // The text is still set, but with no animation there is no end to wait for, so a caller must not
  // count on the callback here.
  t.tooltip->Play("Hello", [&calls] { ++calls; });
  runtime.Advance(3);
  EXPECT_EQ(t.tooltip->label->text(), "Hello");
  EXPECT_FALSE(t.tooltip->IsPlaying());
  EXPECT_EQ(calls, 0);
}

TEST(WorldTooltipHint, PlaysAgainAfterItsPauseUntilTheFacilityItWaitsForOpens) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Game", 1);
  Tooltip t(scene);
  engine::GameObject* zone = scene.CreateGameObject("Zone");
  auto* hint = t.object->AddComponent<pellora::WorldTooltipHint>();
  hint->tooltip = t.tooltip;
  hint->m_Text = "Finish the rails!";
  // The test sets up no player, and with a range of 0 the hint plays all the same.
  hint->m_Range = 0;
  hint->m_Interval = 1;
  hint->m_WhileInactive = zone;
  runtime.Advance(0.5);
  EXPECT_EQ(t.tooltip->PlayCount(), 0) << "the zone is open: nothing to hint";

  zone->SetActive(false);
  runtime.Advance(0.1);
  EXPECT_EQ(t.tooltip->PlayCount(), 1);
  EXPECT_EQ(t.tooltip->label->text(), "Finish the rails!");
  runtime.Advance(2.5);  // the play ends at about 2 s, the pause lasts 1 s
  EXPECT_EQ(t.tooltip->PlayCount(), 1);
  // This is 3.2 s after the zone closed: about 2 s of play and 1 s of pause have passed, so the
  // second play has begun.
  runtime.Advance(0.6);
  EXPECT_EQ(t.tooltip->PlayCount(), 2);

  zone->SetActive(true);
  // Six seconds would be enough for another play and pause, so an unchanged count means the hint
  // has really stopped and is not just pausing.
  runtime.Advance(6);
  EXPECT_EQ(t.tooltip->PlayCount(), 2) << "once the zone is open the hint stops";
}

TEST(WorldTooltipHint, AFarGatesHintWaitsUntilItsCircleIsActivated) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Game", 1);
  Tooltip t(scene);
  auto* area = scene.CreateGameObject("Gate")->AddComponent<pellora::InteractableArea>();
  auto* hint = t.object->AddComponent<pellora::WorldTooltipHint>();
  hint->tooltip = t.tooltip;
  hint->m_Text = "Next world: step in!";
  hint->m_Range = 0;
  // A new InteractableArea starts deactivated, so the 3 s that follow pass without a play until
  // Activate is called.
  hint->m_WhileAreaActive = area;
  runtime.Advance(3);
  EXPECT_EQ(t.tooltip->PlayCount(), 0) << "the world is not finished: no way on to hint at";

  area->Activate(false);
  runtime.Advance(0.1);
  EXPECT_EQ(t.tooltip->PlayCount(), 1);
  EXPECT_EQ(t.tooltip->label->text(), "Next world: step in!");
}

TEST(WorldTooltip, AnAnimationListedTwicePlaysOnceAndStillCallsBack) {
  engine::Runtime runtime;
  Tooltip t(runtime.CreateScene("Game", 1));
  // The list has three entries but only two animations that can end. Waiting for one end per entry
  // would wait for a third that never comes, and the callback would be lost.
  t.tooltip->fxAnims = {t.pop, t.pop, t.fade};
  int calls = 0;
  t.tooltip->Play("Twice", [&calls] { ++calls; });
  runtime.Advance(2.2);
  EXPECT_EQ(calls, 1);
}
