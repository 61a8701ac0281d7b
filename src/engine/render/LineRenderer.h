// A polyline drawn as a flat ribbon that turns toward the camera: paths, ropes, previews of track. Width
// and colour go from the start values at the first point to the end values at the last.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class LineRenderer : public Component {
 public:
  // Off: the points are in the object's local space and move with it.
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 1};

  const std::vector<glm::vec3>& positions() const { return positions_; }
  void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Ignored outside [0, positionCount).
  void SetPosition(int index, const glm::vec3& position);

  // The points in world space.
  void GetWorldPositions(std::vector<glm::vec3>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  std::vector<glm::vec3> positions_;
  int renderSlot_ = -1;
};

}  // namespace engine
