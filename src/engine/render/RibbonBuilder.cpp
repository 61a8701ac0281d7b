/*
 * Lays polylines out as camera-facing triangles in three passes. Near-duplicate points are dropped
 * first, then each remaining point gets a sideways half-width vector, then each pair of neighbours
 * becomes two triangles. Neighbouring segments share the vector at their common point, so the
 * strip bends without gaps.
 */
#include "engine/render/RibbonBuilder.h"

#include <cmath>

namespace engine {

void RibbonBuilder::AddStrip(std::vector<RibbonVertex>& out, const std::vector<RibbonPoint>& input,
                             const glm::vec3& cameraPosition, bool loop) {
  std::vector<RibbonPoint> points;
  points.reserve(input.size() + 1);
  for (const RibbonPoint& p : input) {
    if (!points.empty() && glm::distance(points.back().position, p.position) < 1e-3f) continue;
    points.push_back(p);
  }
  // The copied first point lets the segment loop below close the ring without a special case.
  if (loop && points.size() > 2) points.push_back(points.front());
  const std::size_t n = points.size();
  if (n < 2) return;
  std::vector<glm::vec3> sides(n);
  glm::vec3 previousSide(1, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // The ends of a loop look past the duplicated point: with 4 points stored as 5, both index 0
    // and index 4 take neighbours 3 and 1, so the seam gets one direction.
    glm::vec3 a = points[i > 0 ? i - 1 : (loop ? n - 2 : 0)].position;
    glm::vec3 b = points[i + 1 < n ? i + 1 : (loop ? 1 : n - 1)].position;
    glm::vec3 tangent = b - a;
    glm::vec3 toCamera = cameraPosition - points[i].position;
    glm::vec3 side = glm::cross(tangent, toCamera);
    float length = glm::length(side);
    // Seen end-on the strip has no width to show; keep the previous orientation.
    side = length > 1e-8f ? side / length : previousSide;
    previousSide = side;
    sides[i] = side * (points[i].width * 0.5f);
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const RibbonPoint& p0 = points[i];
    const RibbonPoint& p1 = points[i + 1];
    RibbonVertex l0{p0.position - sides[i], p0.color}, r0{p0.position + sides[i], p0.color};
    RibbonVertex l1{p1.position - sides[i + 1], p1.color}, r1{p1.position + sides[i + 1], p1.color};
    out.insert(out.end(), {l0, r0, r1, l0, r1, l1});
  }
}

}  // namespace engine
