/*
 * Passes text to a label found on its own object, looking again in SetDisplay in case that runs
 * before Awake has found it.
 */
#include "game/ui/DisplayUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pellora {

void DisplayUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
  if (label == nullptr) label = GetComponent<engine::Text>();
}

void DisplayUI::SetDisplay(std::string text) {
  if (label == nullptr) label = GetComponent<engine::Text>();
  if (label != nullptr) label->SetText(std::move(text));
}

}  // namespace pellora
