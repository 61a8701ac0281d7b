/*
 * Keeps two flags, visible and maxed, and turns them into the gauge's look: Configure picks
 * between the tool and the maxed sign, while Progress drives the animator, the alpha and the fill.
 */
#include "game/facilities/ToolUpgradeProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace pellora {

void ToolUpgradeProgressUI::Awake() {
  Progress(false, 0);
}

void ToolUpgradeProgressUI::Configure(const ToolSO::Upgrade& upgrade, bool isMaxed) {
  maxed = isMaxed;
  if (toolImage != nullptr) {
    toolImage->sprite = upgrade.Sprite();
    toolImage->gameObject().SetActive(!isMaxed);
  }
  if (filledImage != nullptr) filledImage->gameObject().SetActive(!isMaxed);
  if (maxedLabel != nullptr) maxedLabel->SetActive(isMaxed);
  // The maxed sign stays up for good.
  if (isMaxed && canvasGroup != nullptr) canvasGroup->SetAlpha(1.0f);
}

void ToolUpgradeProgressUI::Progress(bool isVisible, float progress) {
  visible = isVisible;
  if (animator != nullptr) animator->SetBool(IsProgressVisibleParameterId, isVisible);
  // maxed outranks isVisible here, so a later Progress(false, 0) still leaves a maxed gauge at
  // alpha 1.
  if (canvasGroup != nullptr) canvasGroup->SetAlpha(isVisible || maxed ? 1.0f : 0.0f);
  // Hiding leaves the last fill amount in place.
  if (isVisible && filledImage != nullptr) filledImage->SetFillAmount(progress);
}

}  // namespace pellora
