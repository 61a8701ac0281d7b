// What a pointer handler is told about the press, release, click or drag it receives. Positions are in
// screen pixels (origin lower left, y up).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0, 0};
  // Movement since the previous event of this pointer.
  glm::vec2 delta{0, 0};
  glm::vec2 pressPosition{0, 0};
  // The topmost raycast target under the pointer now, and the object that took the press.
  GameObject* pointerCurrentRaycast = nullptr;
  GameObject* pointerPress = nullptr;
  bool dragging = false;
};

}  // namespace engine
