// The bot's ways over the map besides walking from tile to tile: dropping off a ledge to a lower
// neighbour, riding a zipline between the tiles of its ends (either way), and being thrown by a slingshot
// from its tile to the tile of its target. The bot's route search follows these edges beside its walking
// neighbours; a route that needs a ride ends at the ride's entry (its area), and once the ride has landed
// the bot plans again from where it came down.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {
class Map;
class MapManager;
class Slingshot;
class Tile;
class Zipline;
}  // namespace pellora

namespace pellora::app {

class AutoRides {
 public:
  AutoRides();
  ~AutoRides();
  AutoRides(const AutoRides&) = delete;
  AutoRides& operator=(const AutoRides&) = delete;

  // Collects the map's drops, ziplines and slingshots; `tiles` is the bot's list, indexed as its own.
  void Rebuild(Map& map, MapManager& mapManager, const std::vector<Tile*>& tiles);

  // Calls visit(tileIndex, edge) for every way usable now out of tile `from` (edge >= 0).
  template <class Visit>
  void ForEachFrom(int from, Visit&& visit) const {
    if (from < 0 || static_cast<std::size_t>(from) >= firstEdge.size()) return;
    for (int e = firstEdge[static_cast<std::size_t>(from)]; e >= 0;
         e = edges[static_cast<std::size_t>(e)].next) {
      if (IsOpen(edges[static_cast<std::size_t>(e)])) visit(edges[static_cast<std::size_t>(e)].to, e);
    }
  }
  // Which rides are open now, as a number that changes when one opens or closes.
  std::uint64_t OpenSignature() const;
  // Whether a way leads one way only (a drop, a slingshot): then what is in reach depends on where the
  // character stands, not only on which tiles and rides are open.
  bool HasOneWayEdges() const { return oneWayEdges; }
  // Whether the edge is a ride (the route ends at its entry) rather than a drop (walked like a step).
  bool IsRide(int edge) const;
  glm::vec3 Entry(int edge) const;

  // True once after the character lands from a ride.
  bool TakeLanded();

 private:
  enum class Kind { Drop, Zipline, Slingshot };
  struct Edge {
    Kind kind = Kind::Drop;
    int from = -1;
    int to = -1;
    int next = -1;  // the next edge out of `from`
    glm::vec3 entry{0};
    engine::Ref<Zipline> zipline;
    engine::Ref<Slingshot> slingshot;
  };

  bool IsOpen(const Edge& edge) const;
  void Add(Edge edge);
  int TileAt(const glm::vec3& position) const;

  std::vector<Edge> edges;
  std::vector<int> firstEdge;  // per tile
  const std::vector<Tile*>* tiles_ = nullptr;
  bool landed = false;
  bool oneWayEdges = false;
  engine::EventToken ungrappleToken = 0;
  engine::EventToken landedToken = 0;
};

}  // namespace pellora::app
