/*
 * Runs an endless tween on the hand between Show and Hide.
 */
#include "game/ui/TutoSwerveUI.h"

#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutoTrailUI.h"

namespace pellora {

void TutoSwerveUI::Show() {
  if (trail != nullptr) trail->Show();
  if (hand == nullptr) return;
  // Ends an earlier sweep first, so showing twice leaves one tween on the hand.
  runtime().System<engine::TweenManager>().KillTarget(hand);
  hand->SetAnchoredPosition({-300, 0});
  // With -1 loops the sweep has no end of its own; Hide has to kill it.
  engine::UiTweens::AnchorPosX(*hand, 300, 0.75f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void TutoSwerveUI::Hide() {
  if (trail != nullptr) trail->Hide();
  if (hand != nullptr) runtime().System<engine::TweenManager>().KillTarget(hand);
}

}  // namespace pellora
