/*
 * Builds a graph of extra ways between tiles and reports which of them can be used at the moment.
 * Rebuild turns ledges, ziplines and slingshots into directed edges, stored in one array and
 * chained per tile through indices. The route search walks those chains, while IsOpen asks the
 * live zipline or slingshot each time, so a change in a ride needs no rebuild. Apart from the
 * graph, two event handlers set a flag when the player's own ride ends, and TakeLanded reads and
 * clears it.
 */
#include "AutoRides.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineUser.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/EDirectionHexa.h"
#include "game/world/MapManager.h"

namespace pellora::app {

namespace {
// A neighbour lower by more than a step is reached by walking off the ledge (the character never climbs it).
constexpr float kDropHeight = 2.5f;
}  // namespace

// Both events fire for any user of a ride, so the handlers compare addresses and react to the
// player's user alone. They capture this, which is why the destructor must remove them.
AutoRides::AutoRides() {
  ungrappleToken = ZiplineUser::OnAnyUngrapple.Add([this](ZiplineUser& user) {
    if (&user == PlayerRides::PlayerZiplineUser()) landed = true;
  });
  landedToken = SlingshotUser::OnAnyLanded.Add([this](SlingshotUser& user) {
    if (&user == PlayerRides::PlayerSlingshotUser()) landed = true;
  });
}

AutoRides::~AutoRides() {
  ZiplineUser::OnAnyUngrapple.Remove(ungrappleToken);
  SlingshotUser::OnAnyLanded.Remove(landedToken);
}

bool AutoRides::TakeLanded() {
  const bool was = landed;
  landed = false;
  return was;
}

// Scores a tile by its flat distance plus a quarter of the height difference, so height mostly
// separates tiles that lie close together on the plane. A level tile 4 away scores 4 and beats one
// 2 away but 10 lower, which scores 4.5. With no tiles the result is -1, which Add rejects.
int AutoRides::TileAt(const glm::vec3& position) const {
  int best = -1;
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < tiles_->size(); ++i) {
    const glm::vec3 p = (*tiles_)[i]->transform().position();
    const float d = std::hypot(p.x - position.x, p.z - position.z) + std::fabs(p.y - position.y) * 0.25f;
    if (d < nearest) {
      nearest = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void AutoRides::Add(Edge edge) {
  if (edge.from < 0 || edge.to < 0 || edge.from == edge.to) return;
  // The new edge goes to the head of its tile's chain, so the old head must be read before it is
  // overwritten. If edges 0 and 3 leave tile 5, firstEdge[5] is 3, edge 3 has next 0 and edge 0
  // has next -1.
  edge.next = firstEdge[static_cast<std::size_t>(edge.from)];
  firstEdge[static_cast<std::size_t>(edge.from)] = static_cast<int>(edges.size());
  // Ziplines don't count here because Rebuild adds them as a pair, one edge each way.
  oneWayEdges = oneWayEdges || edge.kind != Kind::Zipline;
  edges.push_back(std::move(edge));
}

std::uint64_t AutoRides::OpenSignature() const {
  std::uint64_t signature = 0;
  for (const Edge& edge : edges) {
    // Drops are left out since they are open all the time. The result depends on edge order: a
    // first ride open and a second closed give 2 * 1000003 + 1 = 2000007, and unsigned overflow
    // simply wraps.
    if (edge.kind != Kind::Drop) signature = signature * 1000003u + (IsOpen(edge) ? 2u : 1u);
  }
  return signature;
}

void AutoRides::Rebuild(Map& map, MapManager& mapManager, const std::vector<Tile*>& tiles) {
  // Only the address is kept, so the caller's vector must outlive its use here, and a changed list
  // needs a new Rebuild because edges store indices into it.
  tiles_ = &tiles;
  edges.clear();
  oneWayEdges = false;
  // Add writes into this array by tile index, so it must have its full size before the first edge
  // is added.
  firstEdge.assign(tiles.size(), -1);
  landed = false;
  std::unordered_map<const Tile*, int> index;
  for (std::size_t i = 0; i < tiles.size(); ++i) index[tiles[i]] = static_cast<int>(i);

  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const float height = tiles[i]->transform().position().y;
    for (int d = 0; d < 6; ++d) {
      for (Tile* next : mapManager.GetNextTiles(*tiles[i], static_cast<EDirectionHexa>(d))) {
        const auto n = index.find(next);
        // A tile at height 6 gets a drop to a neighbour at 3, a difference of 3, but not to one at
        // 4. Neighbours outside the bot's list have no index and are skipped.
        if (n == index.end() || height - next->transform().position().y < kDropHeight) continue;
        Add(Edge{Kind::Drop, static_cast<int>(i), n->second, -1, next->transform().position(), {}, {}});
      }
    }
  }
  std::vector<Zipline*> ziplines;
  map.gameObject().GetComponentsInChildren(ziplines, true);
  for (Zipline* zipline : ziplines) {
    if (zipline->PointA() == nullptr || zipline->PointB() == nullptr ||
        zipline->interactableAreaA == nullptr || zipline->interactableAreaB == nullptr)
      continue;
    const int a = TileAt(zipline->PointA()->position());
    const int b = TileAt(zipline->PointB()->position());
    // The tiles come from the end points, but the entry is the interactable area at the end where
    // the ride starts, since that is where the character has to stand.
    Add(Edge{Kind::Zipline, a, b, -1, zipline->interactableAreaA->transform().position(), zipline, {}});
    Add(Edge{Kind::Zipline, b, a, -1, zipline->interactableAreaB->transform().position(), zipline, {}});
  }
  std::vector<Slingshot*> slingshots;
  map.gameObject().GetComponentsInChildren(slingshots, true);
  for (Slingshot* slingshot : slingshots) {
    if (slingshot->interactableArea == nullptr || slingshot->TargetTransform() == nullptr) continue;
    const glm::vec3 entry = slingshot->interactableArea->transform().position();
    Add(Edge{Kind::Slingshot,
             TileAt(entry),
             TileAt(slingshot->TargetTransform()->position()),
             -1,
             entry,
             {},
             slingshot});
  }
}

bool AutoRides::IsOpen(const Edge& edge) const {
  switch (edge.kind) {
    case Kind::Drop:
      return true;
    case Kind::Zipline: {
      // A ride whose object is gone counts as closed, so its edge can stay in the chain unused.
      const Zipline* zipline = edge.zipline.Get();
      return zipline != nullptr && zipline->IsActivated();
    }
    case Kind::Slingshot: {
      const Slingshot* slingshot = edge.slingshot.Get();
      return slingshot != nullptr && slingshot->IsReady();
    }
  }
  return false;
}

bool AutoRides::IsRide(int edge) const {
  return edge >= 0 && static_cast<std::size_t>(edge) < edges.size() &&
         edges[static_cast<std::size_t>(edge)].kind != Kind::Drop;
}

// The index is not checked here, so pass only edge numbers handed out by ForEachFrom since the
// last Rebuild.
glm::vec3 AutoRides::Entry(int edge) const {
  return edges[static_cast<std::size_t>(edge)].entry;
}

}  // namespace pellora::app
