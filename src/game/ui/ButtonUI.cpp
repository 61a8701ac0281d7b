#include "game/ui/ButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace pellora {

void ButtonUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
  if (button == nullptr) button = GetComponent<engine::Button>();
}

void ButtonUI::Init(std::function<void()> callback) {
  if (!callback) {
    engine::Log::Error("[ButtonUI] Init needs a callback; the button does nothing");
    return;
  }
  // A parent window may call this before the widget's own Awake.
  if (button == nullptr) button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Error("[ButtonUI] No button on " + name());
    return;
  }
  clickToken = button->onClick.Add(std::move(callback));
}

void ButtonUI::OnDestroy() {
  if (button != nullptr && clickToken != 0) button->onClick.Remove(clickToken);
}

}  // namespace pellora
