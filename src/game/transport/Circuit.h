// The one continuous path a follower travels, assembled from track pieces as their tiles open. It lives on
// its first piece's object, builds its spline from the pieces it reaches (appending as waiting tiles open,
// raising OnPathUpdated after every build) and becomes full when its last piece is reached. Nothing of it
// is saved: every world load rebuilds it from the open tiles.
//
// Faults: a piece that links to nothing, to a piece already in this circuit or to the start of another
// circuit closes the circuit there, with an error naming the tile and the piece.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/spline/SplineComputer.h"
#include "game/transport/TransportEnums.h"

namespace pellora {

class MapManager;
class Track;
class TrackFollower;

class Circuit : public engine::Component, public engine::di::Injectable {
 public:
  void Inject(const engine::di::Container& container) override;

  // Virtual operations in their historical order.
  virtual void Init(Track& firstTrack, bool isInitializing);
  virtual void Rebuild(Track& track, glm::vec3 startPoint, bool isInitializing);
  virtual void CheckSpecialTracks(Track& /*track*/, int /*countTrackPoints*/) {}
  virtual void OnUnlockedFullCircuit() {}

  void CreateSplineComputer(engine::SplineType type, engine::SampleMode mode, int sampleRate);

  Track* FirstTrack() const { return firstTrack; }
  EFollowType FollowType() const { return followType; }
  void SetFollowType(EFollowType type) { followType = type; }
  bool IsFull() const { return isFull; }
  void SetIsFull(bool full) { isFull = full; }
  bool DidInit() const { return didInit; }
  engine::SplineComputer* SplineComputer() const { return splineComputer; }
  float SplineLength() const { return splineLength; }
  engine::GameObject* FollowerObject() const { return followerObject; }
  void SetFollowerObject(engine::GameObject* object) { followerObject = object; }
  // The pieces built into the circuit so far, in order.
  const std::vector<Track*>& Tracks() const { return tracks; }

  engine::Event<TrackFollower*, bool> OnAfterTrackFollowerInstantiation;
  engine::Event<bool> OnPathUpdated;
  // Raised once the spline changed (after every build), before OnPathUpdated: what draws the rails.
  engine::Event<> OnSplineBuilt;

 protected:
  // After every build, before the events: what derived circuits compute from the new spline.
  virtual void AfterSplineBuilt() {}

  MapManager* mapManager = nullptr;
  Track* firstTrack = nullptr;
  engine::SplineComputer* splineComputer = nullptr;
  bool didInit = false;
  EFollowType followType = EFollowType::Normal;
  bool isFull = false;
  float splineLength = 0;
  engine::GameObject* followerObject = nullptr;
  bool m_Reverse = false;

 private:
  void Close();
  std::vector<Track*> tracks;
  std::vector<engine::SplinePoint> scratch;
};

}  // namespace pellora
