/*
 * Turns a progress fraction into the fill of up to three images and a whole-number percentage.
 * SetProgression tweens the fills but writes the label at once; a progress of exactly zero goes
 * through SetProgessionRaw, so a reset is immediate.
 */
#include "game/ui/ProgressBarUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pellora {

void ProgressBarUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
}

std::string ProgressBarUI::FormatPercent(float progression) {
  // NaN and infinity read as 0%, because converting them to an integer is undefined behaviour.
  const double percent = std::isfinite(progression) ? std::round(static_cast<double>(progression) * 100.0) : 0.0;
  return std::to_string(static_cast<long long>(percent)) + "%";
}

void ProgressBarUI::SetText(float progression) {
  if (progressionText != nullptr) progressionText->SetText(FormatPercent(progression));
}

void ProgressBarUI::SetProgessionRaw(float p) {
  auto& tweens = runtime().System<engine::TweenManager>();
  engine::Image* images[] = {progressionImage, transparentImageFill, transparentImageEmpty};
  // The empty part gets the complement: 0.3 gives fills of 0.3, 0.3 and 0.7.
  const float fills[] = {p, p, 1.0f - p};
  for (int i = 0; i < 3; ++i) {
    if (images[i] == nullptr) continue;
    // A tween still running would overwrite the value set below on its next step.
    tweens.KillTarget(images[i]);
    images[i]->SetFillAmount(fills[i]);
  }
  SetText(p);
}

void ProgressBarUI::SetProgression(float p) {
  if (p == 0.0f) {
    SetProgessionRaw(p);
    return;
  }
  auto& tweens = runtime().System<engine::TweenManager>();
  engine::Image* images[] = {progressionImage, transparentImageFill, transparentImageEmpty};
  const float fills[] = {p, p, 1.0f - p};
  for (int i = 0; i < 3; ++i) {
    if (images[i] == nullptr) continue;
    tweens.KillTarget(images[i], true);
    engine::UiTweens::Fill(*images[i], fills[i], kTweenDuration).SetEase(engine::Ease::Linear);
  }
  SetText(p);
}

}  // namespace pellora
