/*
 * Turns the screen's safe area into anchors, as fractions of the screen size, and sets them once,
 * in Awake, on the RectTransform of its own object.
 */
#include "game/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace pellora {

void SafeAreaFitter::FitAnchors(const engine::Rect& safeArea, glm::vec2 screen, glm::vec2& anchorMin,
                                glm::vec2& anchorMax) {
  engine::Rect area = safeArea;
  area.height += 0.75f * area.y;
  // A screen without width or height would mean dividing by zero below, so the rectangle then gets
  // the full 0 to 1 span.
  if (screen.x <= 0 || screen.y <= 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    return;
  }
  anchorMin = area.min() / screen;
  anchorMax = area.max() / screen;
}

void SafeAreaFitter::Awake() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    engine::Log::Warning("[SafeAreaFitter] No RectTransform on " + name());
    return;
  }
  glm::vec2 min, max;
  FitAnchors(engine::Screen::safeArea(), engine::Screen::size(), min, max);
  rect->SetAnchors(min, max);
}

}  // namespace pellora
