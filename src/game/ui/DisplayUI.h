// A text label of the window layer.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class DisplayUI : public engine::Component {
 public:
  // Authored; found on the widget's object when not set.
  engine::RectTransform* Rect = nullptr;
  engine::Text* label = nullptr;

  void Awake() override;
  void SetDisplay(std::string text);
};

}  // namespace pellora
