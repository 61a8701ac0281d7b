/*
 * Keeps two level labels and a progress bar in step with one bound ILevel by listening to its two
 * events. Bind lets go of the former level before it takes the next, so at most one is followed at
 * a time. OnDestroy unbinds as well, because the handlers capture a raw this and must not outlive
 * the widget.
 */
#include "game/ui/LevelProgressUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/DisplayUI.h"
#include "game/ui/ILevel.h"
#include "game/ui/ProgressBarUI.h"

namespace pellora {

void LevelProgressUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
}

void LevelProgressUI::Bind(ILevel& next) {
  Unbind();
  level = &next;
  Refresh();
  progressionToken = next.OnProgressionChanged().Add([this](float p) {
    if (progressBar != nullptr) progressBar->SetProgression(p);
  });
  levelToken = next.OnLevelChanged().Add([this](std::int32_t) { Refresh(); });
}

void LevelProgressUI::Refresh() {
  if (level == nullptr) return;
  // Level() counts from 0, so level 0 is shown as 1 with 2 as the next.
  if (currentLevelText != nullptr) currentLevelText->SetDisplay(std::to_string(level->Level() + 1));
  if (nextLevelText != nullptr) nextLevelText->SetDisplay(std::to_string(level->Level() + 2));
  if (progressBar != nullptr) progressBar->SetProgessionRaw(level->Progression());
}

void LevelProgressUI::Unbind() {
  if (level == nullptr) return;
  level->OnProgressionChanged().Remove(progressionToken);
  level->OnLevelChanged().Remove(levelToken);
  level = nullptr;
}

void LevelProgressUI::OnDestroy() {
  Unbind();
}

}  // namespace pellora
