// One wagon behind a train: it follows the locomotive's spline at its distance, turns smoothly into the
// curve, and shows its load with fill elements (bottom first) as the reservoir's particles land and the
// station's leave.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class MeshRenderer;
}

namespace pellora {

class Wagon : public engine::Component {
 public:
  // Authored.
  std::vector<engine::MeshRenderer*> m_FillElements;
  engine::GameObject* trail = nullptr;
  std::vector<engine::MeshRenderer*> renderers;
  engine::GameObject* sparkleFx = nullptr;
  glm::vec4 baseColor{1, 1, 1, 1};
  glm::vec4 powerupColor{1.0f, 0.85f, 0.3f, 1};
  float bankAngle = 0;  // the most it leans into a curve, in degrees (0: upright)

  void Awake() override;

  void UpdateTransform(const glm::vec3& position, const glm::vec3& forward, bool isInitializing);
  void Fill(float percentage);
  void UnFill(float percentage);
  void ToggleTrail(bool state);
  void ActivatePowerup();
  void DeactivatePowerup();

  // How many fill elements show.
  int VisibleLoad() const;
  // The lean (degrees about the forward axis) for a turn from `before` to `after` over `moved`, eased
  // from `current`; shared with the locomotive.
  static float Bank(const glm::vec3& before, const glm::vec3& after, const glm::vec3& moved, float maxAngle,
                    float current, bool isInitializing);

 private:
  glm::vec3 currentForward{0, 0, 1};
  glm::vec3 lastPosition{0.0f};
  float roll = 0;
};

}  // namespace pellora
