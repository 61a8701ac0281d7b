// A ribbon left behind a moving object (a zipline rider, a flying coin): the object's recent positions,
// each fading and narrowing from the start values to the end values over `time` seconds. Positions are
// recorded in LateUpdate, so trails behave the same with or without a window.
#pragma once

#include <algorithm>
#include <vector>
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
  // The recorded points, oldest first, in a ring that only grows to the longest trail seen, so that a
  // trail that keeps moving allocates nothing once it has reached its length.
  class Points {
   public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Point& operator[](std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
    const Point& front() const { return (*this)[0]; }
    const Point& back() const { return (*this)[count_ - 1]; }
    void clear() { first_ = count_ = 0; }
    void pop_front() {
      first_ = (first_ + 1) % ring_.size();
      --count_;
    }
    void push_back(const Point& p) {
      if (count_ == ring_.size()) {
        std::vector<Point> grown;
        grown.reserve(std::max<std::size_t>(16, ring_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) grown.push_back((*this)[i]);
        grown.resize(grown.capacity());
        ring_ = std::move(grown);
        first_ = 0;
      }
      ring_[(first_ + count_) % ring_.size()] = p;
      ++count_;
    }
    struct Iterator {
      const Points* points;
      std::size_t i;
      const Point& operator*() const { return (*points)[i]; }
      Iterator& operator++() {
        ++i;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return i != other.i; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

   private:
    std::vector<Point> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
  };
  // At least minVertexDistance apart.
  const Points& points() const { return points_; }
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
  Points points_;
  Point head_{};
  bool hasHead_ = false;
  int renderSlot_ = -1;
};

}  // namespace engine
