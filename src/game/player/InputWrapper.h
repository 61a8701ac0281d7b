// The prototype template's view of the pointer: the mouse, or the first finger (both are pointer 0 of
// the interface input). Start and end are edges between the previous frame's look and this frame's, so
// a press and release between two looks is not seen; the template's controllers look every frame.
#pragma once

#include <glm/glm.hpp>

namespace pellora::PrototypeTemplate {

class InputWrapper {
 public:
  static glm::vec2 Position();
  static bool TouchStart();
  static bool Touching();
  // A touch the platform cancelled counts as ended here: the interface input reports it as released.
  static bool TouchEnd();
  // False until an interface input has been found; then whether the pointer is over an element.
  static bool OverUiElements();
  static bool NonUiTouchStart() { return TouchStart() && !OverUiElements(); }
  static bool NonUiTouching() { return Touching() && !OverUiElements(); }
  static bool NonUiTouchEnd() { return TouchEnd() && !OverUiElements(); }
};

}  // namespace pellora::PrototypeTemplate
