// The geometry of linking track pieces: the nearest piece by its spline's ends, a piece's points ordered to
// run away from where the circuit arrives, and the tangent swap that keeps a reversed curve's shape.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/SplinePoint.h"

namespace pellora {

class Track;

class TrackHelper {
 public:
  // Among the enabled pieces with `tag`, the one whose spline's first or last point is nearest to `point`;
  // the first wins a tie; none without a candidate.
  static Track* GetClosestTrack(const std::vector<Track*>& tracks, const glm::vec3& point, int tag);
  // The world points of the piece's closest sibling with `tag` (a tile object may carry several), reversed
  // with swapped tangents when they do not run away from `lastEndPoint`. Empty for no piece.
  static void GetPointsForward(Track* track, const glm::vec3& lastEndPoint, int tag,
                               std::vector<engine::SplinePoint>& out);
  // The first point is strictly nearer to `startPoint` than the last.
  static bool IsForward(const std::vector<engine::SplinePoint>& points, const glm::vec3& startPoint);
  static void SwapTangents(std::vector<engine::SplinePoint>& points);
};

}  // namespace pellora
