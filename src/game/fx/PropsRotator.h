// Spins its object on its own: each frame a turn of `speed` degrees per second about each local axis.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pellora {

class PropsRotator : public engine::Component {
 public:
  glm::vec3 speed{0};

  void Update() override;
};

}  // namespace pellora
