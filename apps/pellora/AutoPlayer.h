// The bot of --autoplay: it plays as a new player would, only through the joystick calls the player
// receives from the on-screen joystick. It picks the cheapest open unlock zone; while it lacks a currency
// of that zone it walks to the nearest resource of that currency its tool can hit and keeps pushing into
// it while the character chops; once it holds the whole price it walks into the zone and waits there until
// the zone opens. Walking follows the open tiles from centre to centre (the straight way between two
// neighbouring centres stays on them), so that it never heads for the sea. Its choices depend only on the
// seed and on the game's state.
#pragma once

#include <cstdint>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "AutoRides.h"
#include "FacilityBot.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "AutoPlayerTrains.h"
#include "AutoPowerups.h"
#include "AutoQuests.h"

#include "AutoSkins.h"
#include "HumanPace.h"

namespace pellora {
class CurrencySOImpl;
class IJoystickController;
class Map;
class MapManager;
class Player;
class PowerupObject;
class Resource;
class Tile;
class UnlockZone;
}  // namespace pellora

namespace pellora::app {

class AutoPlayer {
 public:
  // `humanPace`: the handicap of a person playing (HumanPace.h).
  explicit AutoPlayer(std::uint32_t seed, bool humanPace = false);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // One frame of the bot, before the game's own frame: decides and sends the joystick calls.
  void Tick(MapManager& mapManager, double now, float dt);

  // Seconds in which the bot made no progress (no hit, no payment, no step nearer to where it was
  // heading) for longer than a short grace.
  double StuckSeconds() const { return stuckSeconds; }
  // The longest stretch without progress so far (the grace included).
  double LongestStuckSeconds() const { return longestStuck; }
  AutoPowerups& Powerups() { return powerups; }

 private:
  friend class FacilityBot;
  friend class AutoQuests;
  enum class Goal { None, Harvest, Pay, Station, Facility, Travel, Powerup };

  // A resource with what a choice looks at first, taken once when the map is read (resources neither
  // move nor change their currency): a choice over 20,000 of them skips most without touching them.
  struct ResourceEntry {
    engine::Ref<Resource> resource;
    Tile* tile = nullptr;
    int tileIndex = -1;
    const CurrencySOImpl* currency = nullptr;
    glm::vec3 position{0};
  };

  void Rebuild(Map& map, MapManager& mapManager);
  void CollectZones(Tile& tile);
  UnlockZone* ChooseZone(const glm::vec3& from);
  Resource* ChooseResource(const CurrencySOImpl& currency, const glm::vec3& from);
  // The route over open tiles from the tile under `from` to `target`, as points to walk through.
  void PlanRoute(const glm::vec3& from, Tile& target, const glm::vec3& destination);
  Tile* TileUnder(const glm::vec3& position) const;
  Tile* NearestOpenTile(const glm::vec3& position) const;
  int IndexOf(const Tile* tile) const;
  void MarkReachable(const glm::vec3& from);
  bool IsReachable(const Tile* tile) const;
  static bool Steppable(const Tile& a, const Tile& b);
  void Steer(IJoystickController& joystick, glm::vec2 direction);
  // Walks to the harvest of `currency`, if anything in reach yields it.
  void Gather(const CurrencySOImpl& currency, Goal previousGoal, const Resource* previousResource,
              const glm::vec3& position);
  void BeginErrand(const FacilityBot::Errand& next, bool sameAsBefore, const glm::vec3& position);
  glm::vec3 Pivot() const { return lastPosition; }
  void Release(IJoystickController& joystick);
  // Whether an unlock zone in reach is still to be paid.
  bool ZonesLeft() const;
  // The highest tool level a resource on an open tile asks for (-1 when none), read again only once
  // tiles have opened.
  int HighestLevelOnOpenTiles();

  AutoSkins skins;
  std::mt19937 random;
  // Held weakly: a new map can be built where the old one stood, and must still be seen as new.
  engine::Ref<Map> cachedMap;
  std::vector<ResourceEntry> resources;
  std::vector<Tile*> tiles;
  std::unordered_map<const Tile*, int> tileIndices;
  std::vector<std::vector<int>> neighbours;  // per tile: the tiles beside it at a height it can step to
  std::vector<engine::Ref<UnlockZone>> zones;
  std::vector<UnlockZone*> zoneScratch;
  std::vector<std::pair<const CurrencySOImpl*, bool>> yields;
  engine::EventToken tileToken = 0;
  AutoPlayerTrains trains;

  Goal goal = Goal::None;
  engine::Ref<UnlockZone> targetZone;
  engine::Ref<Resource> targetResource;
  std::vector<glm::vec3> route;
  std::size_t routeIndex = 0;
  double nextPlanTime = 0;

  // Route search scratch, kept between frames.
  std::vector<int> previous;
  std::vector<int> queue;
  std::vector<char> reachable;  // per tile: walkable to from the character's tile at the last plan
  // What `reachable` was worked out from: it changes only as tiles open or rides open and close, and it
  // is the same from any tile it holds while every way leads both ways (no drop, no slingshot).
  bool reachableKnown = false;
  int reachableFrom = -1;
  std::uint64_t reachableTiles = 0;
  std::uint64_t reachableRides = 0;
  bool oneWayNeighbours = false;  // a neighbour that is not a neighbour back (cells of stacked tiles)
  std::uint64_t tileGeneration = 0;  // tiles opened so far
  std::uint64_t levelGeneration = ~std::uint64_t{0};
  int highestLevel = -1;
  float cellReach = 0;  // a tile found by its grid cell nearer than this is the nearest of all
  std::vector<int> viaEdge;     // per tile: the ride or drop the route search came by, or -1

  AutoRides rides;
  AutoQuests quests;  // the quests' trees to fell and places to visit (AutoQuests.h)
  AutoPowerups powerups;
  engine::Ref<PowerupObject> targetPowerup;

  bool touching = false;
  double selectorSeenAt = -1;  // when a world selector the bot did not ask for was first seen open
  double lastProgressTime = 0;
  double lastMoveTime = 0;
  bool reentering = false;  // stepping out of a zone that does not take, and back in
  float bestDistance = 0;
  float lastSignature = 0;
  double sidestepUntil = 0;
  glm::vec2 sidestep{0};
  double stuckSeconds = 0;
  double longestStuck = 0;
  HumanPace pace;
  float frameDt = 0;

  // The facilities (FacilityBot.h): the errand under way and when the bot reached its place.
  FacilityBot facilities;
  FacilityBot::Errand errand;
  double errandArrivedAt = -1;
  glm::vec3 lastPosition{0};
};

}  // namespace pellora::app
