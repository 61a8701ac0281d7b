/*
 * Picks the track that meets a given point and delivers its spline points in the order they are
 * travelled from there.
 */
#include "game/transport/TrackHelper.h"

#include <algorithm>
#include <limits>

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "game/transport/Track.h"

namespace pellora {

Track* TrackHelper::GetClosestTrack(const std::vector<Track*>& tracks, const glm::vec3& point, int tag) {
  Track* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  std::vector<engine::SplinePoint> points;
  for (Track* track : tracks) {
    // Disabled tracks, other tags and splines without points are passed over, so the result can be
    // null.
    if (track == nullptr || !track->m_TrackData.m_Enable || track->m_TrackData.m_TagTrack != tag) continue;
    engine::SplineComputer* spline = track->SelectedSpline();
    if (spline == nullptr || spline->PointCount() == 0) continue;
    spline->GetPointsWorld(points);
    const float d = std::min(glm::distance2(points.front().position, point), glm::distance2(points.back().position, point));
    // Squared distances are enough to compare, and on a tie the earlier track in the list wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = track;
    }
  }
  return best;
}

void TrackHelper::GetPointsForward(Track* track, const glm::vec3& lastEndPoint, int tag,
                                   std::vector<engine::SplinePoint>& out) {
  out.clear();
  if (track == nullptr) return;
  std::vector<Track*> siblings;
  track->gameObject().GetComponents(siblings);
  // One object can carry several tracks, so the one used may be a sibling of the track passed in.
  // If none fits, out stays empty.
  Track* closest = GetClosestTrack(siblings, lastEndPoint, tag);
  if (closest == nullptr || closest->SelectedSpline() == nullptr) return;
  closest->SelectedSpline()->GetPointsWorld(out);
  // For points running from x = 0 to x = 10 and a join at x = 10, the squared distances are 100
  // and 0, so the list is reversed. Equal distances also count as not forward.
  if (!IsForward(out, lastEndPoint)) {
    std::reverse(out.begin(), out.end());
    SwapTangents(out);
  }
}

bool TrackHelper::IsForward(const std::vector<engine::SplinePoint>& points, const glm::vec3& startPoint) {
  if (points.empty()) return false;
  return glm::distance2(points.front().position, startPoint) < glm::distance2(points.back().position, startPoint);
}

void TrackHelper::SwapTangents(std::vector<engine::SplinePoint>& points) {
  // Goes together with reversing the order: the tangent that led into a point now leads out of it.
  for (engine::SplinePoint& point : points) std::swap(point.tangent, point.tangent2);
}

}  // namespace pellora
