/*
 * Fills references left unset from the components on its own object; authored ones stay as they
 * are.
 */
#include "game/ui/SplashImageUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pellora {

void SplashImageUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
  if (SplashImage == nullptr) SplashImage = GetComponent<engine::Image>();
}

}  // namespace pellora
