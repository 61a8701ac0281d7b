/*
 * Converts control points to world space on a copy, so the spline's stored points and sample cache
 * stay untouched.
 */
#include "engine/spline/SplineComputer.h"

#include "engine/core/Transform.h"

namespace engine {

void SplineComputer::GetPointsWorld(std::vector<SplinePoint>& out) const {
  out = GetPoints();
  if (space_ == SplineSpace::World) return;
  const Transform& t = transform();
  for (SplinePoint& point : out) {
    point.position = t.TransformPoint(point.position);
    // Handles are absolute positions, so they take the full point transform; the normal is only a
    // direction.
    point.tangent = t.TransformPoint(point.tangent);
    point.tangent2 = t.TransformPoint(point.tangent2);
    point.normal = t.TransformDirection(point.normal);
  }
}

std::vector<SplinePoint> SplineComputer::GetPointsWorld() const {
  std::vector<SplinePoint> out;
  GetPointsWorld(out);
  return out;
}

}  // namespace engine
