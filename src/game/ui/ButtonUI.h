// A button widget of the window layer: Init(callback) makes a click call `callback`.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace pellora {

class ButtonUI : public engine::Component {
 public:
  // Authored; found on the widget's object when not set.
  engine::RectTransform* Rect = nullptr;
  engine::Button* button = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // An empty callback is refused (logged) and adds nothing.
  void Init(std::function<void()> callback);

 private:
  engine::EventToken clickToken = 0;
};

}  // namespace pellora
