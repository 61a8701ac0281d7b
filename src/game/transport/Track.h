// One track piece authored on a tile: a short spline and its data (start, end or between; tag; hub
// segment). A start piece creates its circuit when created and initialises it when its tile opens; the
// other pieces join the circuit that reaches them, at once when their tile is open, else when it opens.
// Pieces link to the nearest piece with the same tag on the neighbouring tile on their exit side; when
// none is found the error "CANT LINK TRACK ON TILE: ..." names the tile and the side, and the circuit
// closes there.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "engine/spline/SplineComputer.h"
#include "game/transport/TrackData.h"
#include "game/transport/TrackHubTrainData.h"

namespace pellora {

class Circuit;
class IGameEventManager;
class MapManager;
class Tile;
class TrackFollower;

class Track : public engine::Component, public engine::di::Injectable {
 public:
  TrackData m_TrackData;
  TrackHubTrainData m_TrackHubTrainData;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  bool IsFirstTrack() const { return m_TrackData.m_Enable && m_TrackData.m_TrackStep == ETrackStepType::START; }
  bool IsEndTrack() const { return m_TrackData.m_Enable && m_TrackData.m_TrackStep == ETrackStepType::END; }

  // Where a circuit starting here begins: the spline's first point (its last with m_Reverse), in world space.
  glm::vec3 GetEndPos();
  // The piece that follows this one when it is joined at `startPoint`; none at an END piece or when
  // nothing links (logged).
  Track* GetNextTrack(const glm::vec3& startPoint);
  // Waits for the tile's activation to join `circuit` at `startPoint`.
  void RegisterTrackOnUnlock(Circuit* circuit, const glm::vec3& startPoint);
  void AddTrack(bool isInitializing);
  // Reverses the order of the spline's points (enabled pieces only).
  void Reverse();

  // Every Track on the given tiles' objects and below them.
  static void GetTracks(const std::vector<Tile*>& tiles, std::vector<Track*>& out);

  engine::SplineComputer* SelectedSpline() const { return selectedSpline; }
  Tile* ParentTile() const { return tile; }
  Circuit* GetCircuit() const { return circuit; }

  // Re-raised from the circuit this piece created, so that goals can subscribe before the circuit exists.
  engine::Event<TrackFollower*, bool> OnAfterTrackFollowerInstantiation;

 private:
  void FetchSpline();
  void CreateCircuit();
  void OnStartTileActivated(bool isInitializing);

  const engine::di::Container* container = nullptr;
  MapManager* mapManager = nullptr;
  IGameEventManager* eventManager = nullptr;
  Tile* tile = nullptr;
  Circuit* circuit = nullptr;
  glm::vec3 startPoint{0.0f};
  engine::SplineComputer* selectedSpline = nullptr;
  engine::EventToken tileToken = 0;
  bool waitingForTile = false;
  engine::EventToken followerToken = 0;
};

}  // namespace pellora
