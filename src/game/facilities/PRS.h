// A local placement: position, rotation and scale as a transform holds them under its parent.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace pellora {

struct PRS {
  glm::vec3 Position{0};
  glm::quat Rotation{1, 0, 0, 0};
  glm::vec3 Scale{1};

  static PRS Identity() { return PRS{}; }
  static PRS FromLocal(const engine::Transform& transform) {
    return PRS{transform.localPosition(), transform.localRotation(), transform.localScale()};
  }
  void ApplyLocal(engine::Transform& transform) const {
    transform.SetLocalPosition(Position);
    transform.SetLocalRotation(Rotation);
    transform.SetLocalScale(Scale);
  }
};

}  // namespace pellora
