// Keeps a label or shadow carried by a moving parent level at its authored height: after all other work
// of each frame it puts its object back at the world height it had when created and clears its world
// rotation, keeping the current x and z.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pellora {

class FixHeight : public engine::Component {
 public:
  float m_OriginalHeight = 0;

  void Awake() override;
  void LateUpdate() override;

 private:
  glm::vec3 _position{0};
};

}  // namespace pellora
