/*
 * Links the track pieces on tiles into circuits. The first piece creates the circuit component on
 * its own object and starts it, at once or when its tile opens. The circuit can then ask a piece
 * for the next one with GetNextTrack, and a piece on a closed tile can be left waiting with
 * RegisterTrackOnUnlock, which rebuilds the circuit from there once the tile activates. Both kinds
 * of waiting share waitingForTile and tileToken, so a piece holds at most one tile subscription.
 */
#include "game/transport/Track.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/transport/Circuit.h"
#include "game/transport/CircuitPath.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/TrackHelper.h"
#include "game/world/IGameEventManager.h"
#include "game/world/MapHelper.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
// Used for the log message of a failed link; a value outside the enum gives "?".
const char* DirectionName(EDirectionHexa direction) {
  switch (direction) {
    case EDirectionHexa::TOP_LEFT:
      return "TOP_LEFT";
    case EDirectionHexa::TOP_RIGHT:
      return "TOP_RIGHT";
    case EDirectionHexa::LEFT:
      return "LEFT";
    case EDirectionHexa::RIGHT:
      return "RIGHT";
    case EDirectionHexa::BOTTOM_LEFT:
      return "BOTTOM_LEFT";
    case EDirectionHexa::BOTTOM_RIGHT:
      return "BOTTOM_RIGHT";
  }
  return "?";
}
}  // namespace

void Track::Inject(const engine::di::Container& c) {
  container = &c;
  mapManager = c.TryResolve<MapManager>();
  eventManager = c.TryResolve<IGameEventManager>();
}

void Track::Awake() {
  if (m_TrackData.m_Enable) FetchSpline();
  tile = gameObject().GetComponentInParent<Tile>();
  // Needs the tile found just above, because CreateCircuit decides by it whether to start now or
  // wait.
  if (IsFirstTrack()) CreateCircuit();
}

void Track::OnDestroy() {
  // A handler that has fired has already removed itself, so only a piece still waiting has
  // something to take off.
  if (waitingForTile && tile != nullptr) tile->OnActivate.Remove(tileToken);
  waitingForTile = false;
}

void Track::FetchSpline() {
  // The spline may sit on another object named by the data; otherwise the piece's own object
  // carries it.
  engine::GameObject* carrier = m_TrackData.m_ObjectTrack != nullptr ? m_TrackData.m_ObjectTrack : &gameObject();
  selectedSpline = carrier->GetComponent<engine::SplineComputer>();
  if (selectedSpline == nullptr) {
    engine::Log::Error("[Track] Piece '" + gameObject().name() + "' has no spline on '" + carrier->name() +
                       "'; it is left out of its circuit.");
  }
}

void Track::CreateCircuit() {
  switch (m_TrackData.m_TrackType) {
    case ETrackType::PATH:
      circuit = gameObject().AddComponent<CircuitPath>();
      break;
    case ETrackType::TRAIN:
      circuit = gameObject().AddComponent<CircuitTrain>();
      break;
    default:
      engine::Log::Error("[Track] Start piece '" + gameObject().name() + "' has the unknown track type " +
                         std::to_string(static_cast<int>(m_TrackData.m_TrackType)) + "; no circuit is built.");
      return;
  }
  // Injection and the follower subscription both come before Init, so that the circuit has its
  // services and followers created during Init are already passed on.
  if (container != nullptr) circuit->Inject(*container);
  followerToken = circuit->OnAfterTrackFollowerInstantiation.Add(
      [this](TrackFollower* follower, bool isInitializing) { OnAfterTrackFollowerInstantiation.Invoke(follower, isInitializing); });
  // A piece without a tile counts as open. Its circuit starts with the initializing flag set, as
  // one restored and not newly unlocked.
  if (tile == nullptr || tile->IsUnlocked()) {
    circuit->Init(*this, true);
    return;
  }
  tileToken = tile->OnActivate.Add([this](bool isInitializing) { OnStartTileActivated(isInitializing); });
  waitingForTile = true;
}

void Track::OnStartTileActivated(bool isInitializing) {
  // The subscription serves once; it is dropped before the circuit starts.
  if (waitingForTile) tile->OnActivate.Remove(tileToken);
  waitingForTile = false;
  // Reported only for an unlock during play, not for tiles activated while the world is being set
  // up.
  if (!isInitializing && eventManager != nullptr) {
    eventManager->TrackEvent("unlock_station", {{"position_tag", tile->GetPosTag()}});
  }
  if (circuit != nullptr && !circuit->DidInit()) circuit->Init(*this, isInitializing);
}

// Gives the last spline point for a reversed piece and the first otherwise, in world space. It
// fetches the spline if Awake did not, and falls back to the piece's own position when there is
// none or it has no points.
glm::vec3 Track::GetEndPos() {
  if (selectedSpline == nullptr) FetchSpline();
  if (selectedSpline == nullptr || selectedSpline->PointCount() == 0) return transform().position();
  const std::vector<engine::SplinePoint> points = selectedSpline->GetPointsWorld();
  return m_TrackData.m_Reverse ? points.back().position : points.front().position;
}

// Finds the piece that continues from this one, given the point where the circuit enters it. An
// authored successor wins, even a null one, and an END piece has none. Otherwise it works out
// where the track leaves the tile and searches the neighbours on that side.
Track* Track::GetNextTrack(const glm::vec3& joinPoint) {
  if (m_TrackData.m_CustomNextTrack) return m_TrackData.m_NextTrack;
  if (m_TrackData.m_TrackStep == ETrackStepType::END) return nullptr;
  std::vector<Track*> siblings;
  gameObject().GetComponents(siblings);
  // One object can carry several pieces, so the one closest to the join with the same tag is used,
  // which need not be this one.
  Track* own = TrackHelper::GetClosestTrack(siblings, joinPoint, m_TrackData.m_TagTrack);
  if (own == nullptr || tile == nullptr || mapManager == nullptr) return nullptr;
  const std::vector<engine::SplinePoint> points = own->SelectedSpline()->GetPointsWorld();
  const bool firstNearer = TrackHelper::IsForward(points, joinPoint);
  // The exit is the end opposite the join. With points A, B, C it is C when firstNearer is true
  // and A when it is not.
  const glm::vec3 exitPoint = firstNearer ? points.back().position : points.front().position;
  const EDirectionHexa direction = MapHelper::GetRotateDirection(transform().position(), exitPoint, tile);
  std::vector<Track*> candidates;
  Track::GetTracks(mapManager->GetNextTiles(*tile, direction), candidates);
  Track* next = TrackHelper::GetClosestTrack(candidates, joinPoint, m_TrackData.m_TagTrack);
  if (next == nullptr) {
    engine::Log::Error(std::string("CANT LINK TRACK ON TILE: ") + tile->gameObject().name() +
                       " [Direction: " + DirectionName(direction) + "] (piece '" + gameObject().name() + "')");
  }
  return next;
}

// The circuit and join point are stored even when the piece already waits. The handler reads them
// only when the tile activates, so a second call updates them without subscribing twice.
void Track::RegisterTrackOnUnlock(Circuit* waitingCircuit, const glm::vec3& joinPoint) {
  circuit = waitingCircuit;
  startPoint = joinPoint;
  if (tile == nullptr || waitingForTile) return;
  tileToken = tile->OnActivate.Add([this](bool isInitializing) {
    if (waitingForTile) tile->OnActivate.Remove(tileToken);
    waitingForTile = false;
    AddTrack(isInitializing);
  });
  waitingForTile = true;
}

void Track::AddTrack(bool isInitializing) {
  if (circuit != nullptr) circuit->Rebuild(*this, startPoint, isInitializing);
}

// Swaps the direction of travel by reversing the point order: A, B, C becomes C, B, A. Points are
// read and written back through the same pair of calls, not the world-space one. Disabled pieces
// and those without a spline stay as they are.
void Track::Reverse() {
  if (!m_TrackData.m_Enable || selectedSpline == nullptr) return;
  std::vector<engine::SplinePoint> points = selectedSpline->GetPoints();
  std::reverse(points.begin(), points.end());
  selectedSpline->SetPoints(std::move(points));
}

void Track::GetTracks(const std::vector<Tile*>& tiles, std::vector<Track*>& out) {
  for (Tile* t : tiles) {
    // Null entries are skipped, so a list of neighbours may have gaps.
    if (t != nullptr) t->gameObject().GetComponentsInChildren(out, true);
  }
}

}  // namespace pellora
