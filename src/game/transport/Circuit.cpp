/*
 * Grows one spline out of linked track pieces. Init stores the first piece and its settings;
 * Rebuild then walks from piece to piece, appending points, until the path closes or the next
 * piece's tile is locked, and registers that piece with the joint position to go on from. Rebuild
 * does nothing until both CreateSplineComputer and Init have run, so derived circuits call those
 * first. They add their own work through CheckSpecialTracks, AfterSplineBuilt and
 * OnUnlockedFullCircuit.
 */
#include "game/transport/Circuit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/transport/Track.h"
#include "game/transport/TrackConditions.h"
#include "game/transport/TrackHelper.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
std::string Where(const Track& track) {
  const Tile* tile = track.ParentTile();
  return "tile " + (tile != nullptr ? tile->gameObject().name() : std::string("<none>")) + ", piece '" +
         track.gameObject().name() + "'";
}
}  // namespace

void Circuit::Inject(const engine::di::Container& container) { mapManager = container.TryResolve<MapManager>(); }

void Circuit::CreateSplineComputer(engine::SplineType type, engine::SampleMode mode, int sampleRate) {
  if (splineComputer == nullptr) splineComputer = gameObject().AddComponent<engine::SplineComputer>();
  splineComputer->SetSpace(engine::SplineSpace::World);
  splineComputer->SetType(type);
  splineComputer->SetSampleMode(mode);
  splineComputer->SetSampleRate(sampleRate);
  splineComputer->SetUpdateMode(engine::SplineUpdateMode::None);
}

void Circuit::Init(Track& first, bool /*isInitializing*/) {
  firstTrack = &first;
  followType = first.m_TrackData.m_FollowType;
  m_Reverse = first.m_TrackData.m_Reverse;
  isFull = false;
  didInit = true;
}

// Neither tracks nor the spline's points are cleared here, so a call must begin at a piece not yet
// built, with startPoint at the joint where it begins.
void Circuit::Rebuild(Track& track, glm::vec3 startPoint, bool isInitializing) {
  if (splineComputer == nullptr || firstTrack == nullptr) return;
  const int tag = firstTrack->m_TrackData.m_TagTrack;
  Track* current = &track;
  glm::vec3 endPoint = startPoint;
  std::vector<TrackCondition*> conditions;
  while (!isFull && current != nullptr) {
    tracks.push_back(current);
    conditions.clear();
    current->gameObject().GetComponentsInChildren(conditions, true);
    for (TrackCondition* condition : conditions) condition->Init(*this);

    TrackHelper::GetPointsForward(current, endPoint, tag, scratch);
    if (current == firstTrack) {
      std::vector<engine::SplinePoint> before;
      for (engine::Transform* point : firstTrack->m_TrackData.m_StartPoints) {
        if (point != nullptr) before.push_back(engine::SplinePoint::At(point->position()));
      }
      scratch.insert(scratch.begin(), before.begin(), before.end());
    } else if (!scratch.empty()) {
      scratch.erase(scratch.begin());  // it coincides with the joint
    }
    for (const engine::SplinePoint& point : scratch) splineComputer->AddPoint(point);
    // Counted after the joint is dropped or the lead-in points are added: a later piece of four
    // points counts three. CheckSpecialTracks must follow the AddPoint loop, because CircuitTrain
    // subtracts this count from the spline's point count.
    const int countTrackPoints = static_cast<int>(scratch.size());
    CheckSpecialTracks(*current, countTrackPoints);

    Track* next = current->GetNextTrack(endPoint);
    // Coming back to firstTrack is the normal end of a loop, so it skips these checks; any other
    // repeat would keep the walk going round.
    if (next != nullptr && next != firstTrack) {
      if (std::find(tracks.begin(), tracks.end(), next) != tracks.end()) {
        engine::Log::Error("[Circuit] The piece after " + Where(*current) + " is already in the circuit (" +
                           Where(*next) + "); the circuit ends there.");
        next = nullptr;
      } else if (next->IsFirstTrack()) {
        engine::Log::Error("[Circuit] The piece after " + Where(*current) + " starts another circuit (" +
                           Where(*next) + "); the circuit ends there.");
        next = nullptr;
      }
    }
    if (next == nullptr || next == firstTrack) {
      Close();
      isFull = true;
      // This runs before the spline is recalculated below, so an override does not yet see the new
      // length or hub percentages.
      OnUnlockedFullCircuit();
      break;
    }
    // A piece that added no points leaves the joint where it was.
    if (countTrackPoints > 0) endPoint = scratch.back().position;
    Tile* nextTile = next->ParentTile();
    if (nextTile != nullptr && !nextTile->IsUnlocked()) {
      next->RegisterTrackOnUnlock(this, endPoint);
      break;
    }
    current = next;
  }
  // A walk stopped by a locked tile gets here too, so the part built so far has a length and
  // raises its events.
  splineComputer->Rebuild();
  splineLength = static_cast<float>(splineComputer->CalculateLength(0.0, 1.0));
  AfterSplineBuilt();
  OnSplineBuilt.Invoke();
  OnPathUpdated.Invoke(isInitializing);
}

void Circuit::Close() {
  switch (followType) {
    case EFollowType::Normal:
      for (engine::Transform* point : firstTrack->m_TrackData.m_EndPoints) {
        if (point != nullptr) splineComputer->AddPoint(engine::SplinePoint::At(point->position()));
      }
      break;
    case EFollowType::Loop: {
      // The last piece ends where the first begins: that point is dropped, its incoming handle kept on the
      // first point, and the closing segment joins the two.
      std::vector<engine::SplinePoint> points = splineComputer->GetPoints();
      // With points A, B, C and D, where D lies 0.02 from A, D goes and C joins A; a gap of 0.05
      // or more keeps all four.
      if (points.size() >= 3 && glm::length(points.back().position - points.front().position) < 0.05f) {
        points.front().tangent = points.back().tangent;
        points.pop_back();
        splineComputer->SetPoints(std::move(points));
      }
      splineComputer->Close();
      break;
    }
    case EFollowType::PingPong:
      break;
  }
}

}  // namespace pellora
