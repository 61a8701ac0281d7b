// Draws a slingshot's elastic from one fork tip through the pouch to the other, and pulls the pouch
// back while the slingshot arms (the rider held in the slot, which sits in the pouch, goes back with it);
// at the shot it springs forward to rest.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace pellora {

class Slingshot;

class SlingshotBand : public engine::Component {
 public:
  // Authored.
  Slingshot* slingshot = nullptr;  // the one it stands under when not given
  engine::Transform* pouch = nullptr;
  engine::Transform* leftTip = nullptr;
  engine::Transform* rightTip = nullptr;
  engine::LineRenderer* lineRenderer = nullptr;
  float pullDistance = 1.5f;  // along the slingshot's back, at full draw
  float pullSeconds = 0.6f;   // to full draw
  float releaseSeconds = 0.1f;

  void Awake() override;
  void LateUpdate() override;

  float Draw() const { return draw; }

 private:
  glm::vec3 restLocalPosition{0};
  float draw = 0.0f;  // 0 at rest, 1 at full draw
};

}  // namespace pellora
