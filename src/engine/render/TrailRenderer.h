// A ribbon left behind a moving object (a zipline rider, a flying coin): the object's recent positions,
// each fading and narrowing from the start values to the end values over `time` seconds. Positions are
// recorded in LateUpdate, so trails behave the same with or without a window.
#pragma once

#include <deque>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;  // seconds a point stays
  float minVertexDistance = 0.1f;
  float startWidth = 0.25f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};
  // Off: no new points are recorded, the trail left behind still fades.
  bool emitting = true;

  struct Point {
    glm::vec3 position;
    double time;  // game time the point was recorded
  };
  // The recorded points, oldest first, at least minVertexDistance apart.
  const std::deque<Point>& points() const { return points_; }
  // Where the object is now, the trail's head, drawn after the recorded points; none while not emitting.
  const Point* head() const { return hasHead_ ? &head_ : nullptr; }
  void Clear() {
    points_.clear();
    hasHead_ = false;
  }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  std::deque<Point> points_;
  Point head_{};
  bool hasHead_ = false;
  int renderSlot_ = -1;
};

}  // namespace engine
