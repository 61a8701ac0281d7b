#include "AutoPlayer.h"

#include "AutoEvents.h"

#include "WorldTravel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiInput.h"
#include "game/player/Player.h"
#include "game/powerups/PowerupObject.h"
#include "game/player/ToolHolder.h"
#include "game/player/VisualJoystick.h"
#include "game/resources/Resource.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/transport/UpgradeStationZone.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/EDirectionHexa.h"
#include "game/world/MapHelper.h"
#include "game/world/MapManager.h"

namespace pellora::app {

namespace {

// Closer than this to a point of the route, the bot heads for the next one.
constexpr float kWaypointReach = 1.6f;
// Closer than this to a zone's centre, the bot stands still and lets the zone take its price.
constexpr float kZoneReach = 0.5f;
// Without progress for this long the bot sidesteps; beyond kStuckGrace the time counts as stuck.
constexpr double kSidestepAfter = 1.2;
constexpr double kSidestepFor = 0.5;
constexpr double kStuckGrace = 3.0;
constexpr double kReplanEvery = 2.0;
// How long a world selector the bot walked into stays open before it closes it.
constexpr double kSelectorLookSeconds = 1.0;
// A powerup waiting this near (flat distance) is worth the detour.
constexpr float kPowerupDetour = 25.0f;
constexpr float kPowerupReach = 0.8f;
// Neighbouring tiles whose tops differ by less than this are walked between (the character steps up to 3).
constexpr float kStepHeight = 2.5f;
// Standing in a zone that does not take for this long, the bot walks this far out and in again.
constexpr double kReenterAfter = 1.0;
constexpr float kReenterDistance = 5.0f;  // beyond a zone's reach even when the bot turns back early

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

glm::vec2 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec2 d{to.x - from.x, to.z - from.z};
  const float length = std::hypot(d.x, d.y);
  return length > 1e-4f ? d / length : glm::vec2{0};
}

float RemainingPrice(const UnlockZone& zone) {
  float remaining = 0;
  for (const CurrencyObjective& objective : zone.CurrencyObjectives())
    remaining += std::max(0.0f, objective.amount - objective.currentAmount);
  return remaining;
}

}  // namespace

AutoPlayer::AutoPlayer(std::uint32_t seed, bool humanPace) : random(seed), pace(humanPace) {
  // Zones appear under tiles as they open: collect them then, instead of searching the map.
  tileToken = Tile::OnAnyTileActivated.Add([this](Tile& tile, bool /*isInitializing*/) {
    ++tileGeneration;
    if (cachedMap.Get() == nullptr || tile.gameObject().GetComponentInParent<Map>() != cachedMap.Get()) return;
    CollectZones(tile);
  });
}

AutoPlayer::~AutoPlayer() { Tile::OnAnyTileActivated.Remove(tileToken); }

void AutoPlayer::CollectZones(Tile& tile) {
  zoneScratch.clear();
  tile.gameObject().GetComponentsInChildren(zoneScratch, true);
  for (UnlockZone* zone : zoneScratch) {
    bool known = false;
    for (const engine::Ref<UnlockZone>& z : zones) known = known || z.Get() == zone;
    if (!known) zones.emplace_back(zone);
  }
}

void AutoPlayer::Rebuild(Map& map, MapManager& mapManager) {
  cachedMap = &map;
  resources.clear();
  tiles = map.RegisteredTiles();
  tileIndices.clear();
  for (std::size_t i = 0; i < tiles.size(); ++i) tileIndices[tiles[i]] = static_cast<int>(i);
  std::vector<Resource*> found;
  map.gameObject().GetComponentsInChildren(found, true);
  resources.reserve(found.size());
  for (Resource* resource : found) {
    Tile* tile = resource->gameObject().GetComponentInParent<Tile>();
    resources.push_back(ResourceEntry{engine::Ref<Resource>(resource), tile, IndexOf(tile), resource->Currency(),
                                      resource->transform().position()});
  }
  reachable.assign(tiles.size(), 0);
  reachableKnown = false;
  levelGeneration = ~std::uint64_t{0};
  // Tiles are looked up by their grid cell: a point of a cell is nearer to its centre than to any tile
  // beyond the six cells around it, by at least the distance between neighbouring centres less a margin.
  const glm::vec2 spacing = map.DistancesBetweenTilesCenters();
  cellReach = 0.9f * std::min(spacing.x, std::hypot(spacing.x * 0.5f, spacing.y));
  // Who borders whom does not change while a map is loaded: looked up once, walked without allocating.
  neighbours.assign(tiles.size(), {});
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (int d = 0; d < 6; ++d) {
      for (Tile* next : mapManager.GetNextTiles(*tiles[i], static_cast<EDirectionHexa>(d))) {
        const int n = IndexOf(next);
        if (n >= 0 && Steppable(*tiles[i], *next)) neighbours[i].push_back(n);
      }
    }
  }
  oneWayNeighbours = false;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (int n : neighbours[i]) {
      const std::vector<int>& back = neighbours[static_cast<std::size_t>(n)];
      oneWayNeighbours = oneWayNeighbours || std::find(back.begin(), back.end(), static_cast<int>(i)) == back.end();
    }
  }
  zones.clear();
  for (Tile* tile : tiles) {
    if (tile->IsUnlocked()) CollectZones(*tile);
  }
  previous.assign(tiles.size(), -1);
  viaEdge.assign(tiles.size(), -1);
  rides.Rebuild(map, mapManager, tiles);
  queue.reserve(tiles.size());
  trains.Rebuild(map);
  facilities.Rebuild(map);
  quests.Rebuild(map);
  goal = Goal::None;
  route.clear();
}

int AutoPlayer::IndexOf(const Tile* tile) const {
  const auto it = tileIndices.find(tile);
  return it == tileIndices.end() ? -1 : it->second;
}

// The open tiles the character can walk to from where it stands: neighbours at a height it can step to.
void AutoPlayer::MarkReachable(const glm::vec3& from) {
  const int start = IndexOf(TileUnder(from));
  const std::uint64_t ridesOpen = rides.OpenSignature();
  // Worked out again only when something it depends on changed: in a big world most plans find it so.
  if (reachableKnown && reachableTiles == tileGeneration && reachableRides == ridesOpen && start >= 0 &&
      (start == reachableFrom || (!oneWayNeighbours && !rides.HasOneWayEdges() &&
                                  reachable[static_cast<std::size_t>(start)] != 0)))
    return;
  reachableKnown = start >= 0;
  reachableFrom = start;
  reachableTiles = tileGeneration;
  reachableRides = ridesOpen;
  std::fill(reachable.begin(), reachable.end(), 0);
  queue.clear();
  if (start < 0) return;
  reachable[static_cast<std::size_t>(start)] = 1;
  queue.push_back(start);
  auto reach = [this](int n, int /*edge*/) {
    if (reachable[static_cast<std::size_t>(n)] != 0 || !tiles[static_cast<std::size_t>(n)]->IsUnlocked()) return;
    reachable[static_cast<std::size_t>(n)] = 1;
    queue.push_back(n);
  };
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (int n : neighbours[static_cast<std::size_t>(queue[head])]) reach(n, -1);
    rides.ForEachFrom(queue[head], reach);
  }
}

bool AutoPlayer::Steppable(const Tile& a, const Tile& b) {
  return std::fabs(a.transform().position().y - b.transform().position().y) < kStepHeight;
}

bool AutoPlayer::IsReachable(const Tile* tile) const {
  const int i = IndexOf(tile);
  return i >= 0 && reachable[static_cast<std::size_t>(i)] != 0;
}

// The open tile nearest to a point (flat distance, plus a quarter of the height between them): one of its
// grid cell or of the six around it, looked up; only a point far from every open tile is searched for.
Tile* AutoPlayer::TileUnder(const glm::vec3& position) const {
  const Map* map = cachedMap.Get();
  if (map == nullptr || cellReach <= 0) return NearestOpenTile(position);
  Tile* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  const glm::ivec2 cell = map->GetHexagonalPosition(position);
  for (int d = -1; d < 6; ++d) {
    const glm::ivec2 at = d < 0 ? cell : cell + MapHelper::GetDirectionOffset(static_cast<EDirectionHexa>(d));
    for (Tile* tile : map->TilesInCell(at)) {
      if (!tile->IsUnlocked()) continue;
      const float distance = FlatDistance(tile->transform().position(), position) +
                             std::fabs(tile->transform().position().y - position.y) * 0.25f;
      if (distance < nearest) {
        nearest = distance;
        best = tile;
      }
    }
  }
  return best != nullptr && nearest < cellReach ? best : NearestOpenTile(position);
}

Tile* AutoPlayer::NearestOpenTile(const glm::vec3& position) const {
  Tile* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (Tile* tile : tiles) {
    if (!tile->IsUnlocked()) continue;
    const float d = FlatDistance(tile->transform().position(), position) +
                    std::fabs(tile->transform().position().y - position.y) * 0.25f;
    if (d < nearest) {
      nearest = d;
      best = tile;
    }
  }
  return best;
}

Resource* AutoPlayer::ChooseResource(const CurrencySOImpl& currency, const glm::vec3& from) {
  Player* player = Player::Instance();
  ToolHolder* toolHolder = player != nullptr ? player->GetToolHolder() : nullptr;
  if (toolHolder == nullptr) return nullptr;
  std::uniform_real_distribution<float> jitter(1.0f, pace.ChoiceSlack());
  Resource* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (ResourceEntry& entry : resources) {
    if (entry.currency != &currency || entry.tileIndex < 0 || reachable[static_cast<std::size_t>(entry.tileIndex)] == 0)
      continue;
    // A score is never below the distance: one farther than the best score so far cannot win, and is
    // passed over without looking at the resource itself (most of them, among thousands).
    const float distance = FlatDistance(entry.position, from);
    if (distance >= bestScore) continue;
    Resource* resource = entry.resource.Get();
    if (resource == nullptr || resource->IsEmpty() || !resource->gameObject().activeInHierarchy()) continue;
    if (!resource->CanBeHit(*toolHolder)) continue;
    const float score = distance * jitter(random);
    if (score < bestScore) {
      bestScore = score;
      best = resource;
    }
  }
  return best;
}

UnlockZone* AutoPlayer::ChooseZone(const glm::vec3& from) {
  yields.clear();
  UnlockZone* best = nullptr;
  float bestPrice = std::numeric_limits<float>::max();
  float bestZoneDistance = std::numeric_limits<float>::max();
  for (const engine::Ref<UnlockZone>& ref : zones) {
    UnlockZone* zone = ref.Get();
    if (zone == nullptr || zone->IsUnlocked() || !zone->IsActive() || !IsReachable(zone->ParentTile())) continue;
    // A zone asking for a currency that nothing in reach yields (and that the player does not hold) is
    // out of reach for now.
    bool payable = true;
    for (const CurrencyObjective& objective : zone->CurrencyObjectives()) {
      if (objective.IsReached() || objective.currency == nullptr) continue;
      if (objective.HasEnough()) continue;
      // Whether anything in reach yields the currency, found once per choice.
      auto known = std::find_if(yields.begin(), yields.end(),
                                [&](const auto& entry) { return entry.first == objective.currency; });
      if (known == yields.end()) {
        yields.emplace_back(objective.currency, ChooseResource(*objective.currency, from) != nullptr ||
                                                    facilities.CanMake(*this, *objective.currency));
        known = yields.end() - 1;
      }
      payable = payable && known->second;
    }
    if (!payable) continue;
    const float price = RemainingPrice(*zone) * trains.ZoneWeight(*zone) * AutoEvents::ZoneWeight(*zone);
    const float distance = FlatDistance(zone->transform().position(), from);
    if (price < bestPrice - 0.5f || (price < bestPrice + 0.5f && distance < bestZoneDistance)) {
      best = zone;
      bestPrice = price;
      bestZoneDistance = distance;
    }
  }
  return best;
}

void AutoPlayer::PlanRoute(const glm::vec3& from, Tile& target,
                           const glm::vec3& destination) {
  route.clear();
  routeIndex = 0;
  bool endsAtRide = false;
  std::fill(viaEdge.begin(), viaEdge.end(), -1);
  Tile* start = TileUnder(from);
  if (start != nullptr && start != &target) {
    // Breadth-first over open neighbouring tiles.
    std::fill(previous.begin(), previous.end(), -1);
    queue.clear();
    const int startIndex = IndexOf(start);
    const int targetIndex = IndexOf(&target);
    if (startIndex >= 0 && targetIndex >= 0) {
      previous[static_cast<std::size_t>(startIndex)] = startIndex;
      queue.push_back(startIndex);
      std::size_t head = 0;
      auto visit = [this, &head](int n, int edge) {
        if (previous[static_cast<std::size_t>(n)] >= 0 || !tiles[static_cast<std::size_t>(n)]->IsUnlocked()) return;
        previous[static_cast<std::size_t>(n)] = queue[head];
        viaEdge[static_cast<std::size_t>(n)] = edge;
        queue.push_back(n);
      };
      for (; head < queue.size() && previous[static_cast<std::size_t>(targetIndex)] < 0; ++head) {
        for (int n : neighbours[static_cast<std::size_t>(queue[head])]) visit(n, -1);
        rides.ForEachFrom(queue[head], visit);
      }
      if (previous[static_cast<std::size_t>(targetIndex)] >= 0) {
        for (int at = targetIndex; at != startIndex; at = previous[static_cast<std::size_t>(at)]) {
          // A route that needs a ride ends at the ride's entry: the bot plans again once it has landed.
          if (rides.IsRide(viaEdge[static_cast<std::size_t>(at)])) {
            route.clear();
            route.push_back(rides.Entry(viaEdge[static_cast<std::size_t>(at)]));
            endsAtRide = true;
            continue;
          }
          route.push_back(tiles[static_cast<std::size_t>(at)]->transform().position());
        }
        // Leave the start tile through its centre, so that the first leg stays on it.
        route.push_back(start->transform().position());
        std::reverse(route.begin(), route.end());
      }
    }
  }
  if (!endsAtRide) route.push_back(destination);
  // A person wanders a little off the way between the tile centres (a few metres, within the tile).
  pace.Wander(route, 4.0f, random);
  bestDistance = std::numeric_limits<float>::max();
  reentering = false;
}

void AutoPlayer::Gather(const CurrencySOImpl& currency, Goal previousGoal, const Resource* previousResource,
                        const glm::vec3& position) {
  Resource* resource = ChooseResource(currency, position);
  if (resource == nullptr) return;
  goal = Goal::Harvest;
  targetResource = resource;
  if (previousGoal == Goal::Harvest && previousResource == resource && !route.empty()) return;
  for (ResourceEntry& e : resources) {
    if (e.resource.Get() == resource && e.tile != nullptr) PlanRoute(position, *e.tile, resource->transform().position());
  }
}

void AutoPlayer::BeginErrand(const FacilityBot::Errand& next, bool sameAsBefore, const glm::vec3& position) {
  errand = next;
  goal = Goal::Facility;
  if (sameAsBefore && !route.empty()) return;
  errandArrivedAt = -1;
  if (next.tile != nullptr) PlanRoute(position, *next.tile, next.point);
}

void AutoPlayer::Steer(IJoystickController& joystick, glm::vec2 direction) {
  if (!touching) {
    joystick.OnTouchDown();
    touching = true;
  }
  joystick.OnTouch(pace.Turn(direction, frameDt));
}

void AutoPlayer::Release(IJoystickController& joystick) {
  pace.Lift();
  if (!touching) return;
  joystick.OnTouchUp();
  touching = false;
}

int AutoPlayer::HighestLevelOnOpenTiles() {
  if (levelGeneration == tileGeneration) return highestLevel;
  levelGeneration = tileGeneration;
  highestLevel = -1;
  for (const ResourceEntry& entry : resources) {
    const Resource* resource = entry.resource.Get();
    if (resource != nullptr && entry.tile != nullptr && entry.tile->IsUnlocked())
      highestLevel = std::max(highestLevel, resource->m_HittableLevel);
  }
  return highestLevel;
}

bool AutoPlayer::ZonesLeft() const {
  for (const engine::Ref<UnlockZone>& ref : zones) {
    const UnlockZone* zone = ref.Get();
    if (zone != nullptr && !zone->IsUnlocked() && zone->IsActive()) return true;
  }
  return false;
}

void AutoPlayer::Tick(MapManager& mapManager, double now, float dt) {
  Map* map = mapManager.CurrentMap();
  Player* player = Player::Instance();
  if (map == nullptr || player == nullptr || player->Pivot() == nullptr) return;
  if (map != cachedMap.Get()) {
    Rebuild(*map, mapManager);
    lastProgressTime = now;
  }
  frameDt = dt;
  longestStuck = std::max(longestStuck, now - lastProgressTime);
  IJoystickController& joystick = *player;
  if (powerups.AnswerRewardPopups(now)) {
    // A reward popup of a returning player covers the game: answer it first.
    touching = false;
    lastProgressTime = now;
    return;
  }
  // A station popup the bot opened is used and closed first: while it is open the character stands still.
  if (trains.Tick()) lastProgressTime = now;
  // A full-screen ad or a popup has switched the joystick off (and lifted the finger).
  if (VisualJoystick* onScreen = VisualJoystick::Instance(); onScreen != nullptr && !onScreen->IsActive()) {
    touching = false;
    lastProgressTime = now;
    return;
  }
  if (player->ControlLocked()) {
    // A victory pose or a ride: the joystick is ignored meanwhile.
    touching = false;
    lastProgressTime = now;
    return;
  }
  if (rides.TakeLanded()) {
    // Down from a ride: the rest of the way is planned from here.
    goal = Goal::None;
    route.clear();
  }
  const glm::vec3 position = player->Pivot()->position();
  lastPosition = position;
  skins.Tick(player->runtime().System<engine::UiInput>());
  // A world selector walked into on the way elsewhere covers the game and takes the presses: closed with
  // its X once seen, as a player would. A finished world's selector is used instead (below).
  if (WorldTravel::SelectorOpen() && (ZonesLeft() || !WorldTravel::OffersNextWorld(mapManager))) {
    if (selectorSeenAt < 0) selectorSeenAt = now;
    if (now - selectorSeenAt >= kSelectorLookSeconds) WorldTravel::CloseSelector(player->runtime().System<engine::UiInput>());
    Release(joystick);
    lastProgressTime = now;
    return;
  }
  selectorSeenAt = -1;
  if (pace.Pausing(now, random)) {
    // A person stopping to look around: the pause is no progress, nor time stuck. The time since the last
    // progress is held where it was, so a bot that is really stuck is still reported after its pauses.
    Release(joystick);
    lastProgressTime += dt;
    return;
  }

  // Progress: a hit (the target's health drops), a portion taken or landed in the zone, or a step nearer.
  float signature = 0;
  if (const UnlockZone* zone = targetZone.Get()) {
    for (const CurrencyObjective& objective : zone->CurrencyObjectives())
      signature += objective.currentAmount + objective.delayedAmount;
  }
  if (const Resource* resource = targetResource.Get()) signature += static_cast<float>(resource->CurrentHealth()) * 0.5f;
  if (signature != lastSignature) {
    lastSignature = signature;
    lastProgressTime = now;
    reentering = false;
  }

  // What to do next.
  bool replan = goal == Goal::None || now >= nextPlanTime;
  if (goal == Goal::Pay) {
    const UnlockZone* zone = targetZone.Get();
    replan = replan || zone == nullptr || zone->IsUnlocked() || !zone->IsActive();
  } else if (goal == Goal::Harvest) {
    const Resource* resource = targetResource.Get();
    replan = replan || resource == nullptr || resource->IsEmpty();
  }
  if (goal == Goal::Powerup) {
    const PowerupObject* pickup = targetPowerup.Get();
    replan = pickup == nullptr || pickup->IsDespawning() || !pickup->IsInteractable();
  }
  if (replan) {
    nextPlanTime = now + kReplanEvery;
    MarkReachable(position);
    const Goal previousGoal = goal;
    const Resource* previousResource = targetResource.Get();
    const UnlockZone* previousZone = targetZone.Get();
    // The way to a station being walked: the choices below may lay another route before the station
    // comes first again, and a new one would start over from the tile's centre.
    const std::vector<glm::vec3> previousRoute = previousGoal == Goal::Station ? route : std::vector<glm::vec3>{};
    const std::size_t previousRouteIndex = routeIndex;
    goal = Goal::None;
    // The facilities' own errands come first (a crate, a bag, the workshop); the workshop may also ask
    // for its price to be gathered.
    const glm::vec3 previousPoint = errand.point;
    FacilityBot::Errand next;
    const CurrencySOImpl* gather = nullptr;
    AutoQuests::Target quest;
    if (facilities.Choose(*this, position, next, gather)) {
      BeginErrand(next, previousGoal == Goal::Facility && glm::distance(previousPoint, next.point) < 0.1f, position);
    } else if (gather == nullptr && quests.Choose(*this, position, quest)) {
      // An open quest in reach (AutoQuests.cpp): its tree to fell, or its place to walk into.
      goal = quest.resource != nullptr ? Goal::Harvest : Goal::Travel;
      targetResource = quest.resource;
      if (goal == Goal::Travel || previousGoal != Goal::Harvest || quest.resource != previousResource || route.empty())
        PlanRoute(position, *quest.tile, quest.point);
    } else {
      UnlockZone* zone = targetZone.Get();
      if (zone == nullptr || zone->IsUnlocked() || !zone->IsActive() || !IsReachable(zone->ParentTile()))
        zone = ChooseZone(position);
      targetZone = zone;
      if (gather != nullptr) {
        Gather(*gather, previousGoal, previousResource, position);
      } else if (zone != nullptr) {
        const CurrencySOImpl* lacking = nullptr;
        for (const CurrencyObjective& objective : zone->CurrencyObjectives()) {
          if (objective.IsReached() || objective.currency == nullptr || objective.HasEnough()) continue;
          lacking = objective.currency;
          break;
        }
        // Paying: every currency still asked for is held, or the zone is still taking and landing.
        bool allTaken = true;
        for (const CurrencyObjective& objective : zone->CurrencyObjectives()) allTaken = allTaken && objective.IsReached();
        // A currency that nothing in reach yields is made at a converter.
        if (lacking != nullptr && !allTaken && ChooseResource(*lacking, position) == nullptr &&
            facilities.MakeFor(*this, *zone, lacking, next)) {
          BeginErrand(next, previousGoal == Goal::Facility && glm::distance(previousPoint, next.point) < 0.1f,
                      position);
        } else if (lacking == nullptr || allTaken) {
          goal = Goal::Pay;
          if (previousGoal != Goal::Pay || previousZone != zone || route.empty()) {
            Tile* tile = zone->ParentTile();
            if (tile != nullptr) PlanRoute(position, *tile, zone->transform().position());
          }
        } else {
          Gather(*lacking, previousGoal, previousResource, position);
        }
      }
    }
    // Trains: while it gathers, a station whose upgrade it can afford comes first; once on its way there,
    // it keeps going.
    if (goal != Goal::Pay || previousGoal == Goal::Station) {
      if (UpgradeStationZone* station = trains.ChooseStation(position)) {
        Tile* tile = station->gameObject().GetComponentInParent<Tile>();
        if (tile != nullptr && IsReachable(tile)) {
          // On the way to this station already: that way is walked on; else it is planned (the choices
          // above may have laid a route elsewhere).
          if (!previousRoute.empty() && FlatDistance(previousRoute.back(), station->transform().position()) < 0.1f) {
            route = previousRoute;
            routeIndex = previousRouteIndex;
          } else {
            PlanRoute(position, *tile, station->transform().position());
          }
          goal = Goal::Station;
        }
      }
    }
    // A powerup lying near is taken first: it waits only so long.
    if (PowerupObject* pickup = powerups.Nearest(position, kPowerupDetour, now)) {
      Tile* tile = TileUnder(pickup->transform().position());
      if (tile != nullptr && IsReachable(tile)) {
        goal = Goal::Powerup;
        targetPowerup = pickup;
        PlanRoute(position, *tile, pickup->transform().position());
      }
    }
  }

  if (goal == Goal::None || route.empty()) {
    // Nothing to do: stuck, unless every zone in reach is open.
    Release(joystick);
    const bool zonesLeft = ZonesLeft();
    if (!zonesLeft) lastProgressTime = now;
    // The world is done: on to the next one through the world selector (WorldTravel.cpp).
    if (!zonesLeft && !WorldTravel::PressNextWorld(mapManager, player->runtime().System<engine::UiInput>())) {
      if (const auto spot = WorldTravel::Destination(*map, mapManager)) {
        goal = Goal::Travel;
        PlanRoute(position, *spot->tile, spot->position);
      }
    }
    if (now - lastProgressTime > kStuckGrace) stuckSeconds += dt;
    return;
  }

  // Walking the route.
  while (routeIndex + 1 < route.size() && FlatDistance(position, route[routeIndex]) < kWaypointReach) {
    ++routeIndex;
    bestDistance = std::numeric_limits<float>::max();
  }
  const glm::vec3& waypoint = route[routeIndex];
  const float distance = FlatDistance(position, waypoint);
  // Getting nearer to where it heads counts as progress, except on the steps out of a zone and back.
  if (distance < bestDistance - 0.05f) {
    bestDistance = distance;
    if (!reentering) lastProgressTime = now;
    lastMoveTime = now;
  }
  const bool lastLeg = routeIndex + 1 == route.size();
  // (A route that ends at a ride's entry ends short of the errand: the bot rides first.)
  if (goal == Goal::Facility && lastLeg && distance < kZoneReach &&
      FlatDistance(waypoint, errand.point) < 0.1f) {
    // At the errand's place: stand still and press what it came for.
    Steer(joystick, glm::vec2{0});
    if (errandArrivedAt < 0) errandArrivedAt = now;
    lastProgressTime = now;
    if (facilities.Act(errand, now, errandArrivedAt)) {
      goal = Goal::None;
      route.clear();
    }
    return;
  }
  if (goal == Goal::Powerup && lastLeg && distance < kPowerupReach) {
    // At the pickup: its panel opens; tap for the ad and wait for it.
    Steer(joystick, glm::vec2{0});
    if (PowerupObject* pickup = targetPowerup.Get(); pickup != nullptr && powerups.TakeAt(*pickup, now)) {
      lastProgressTime = now;
    } else {
      goal = Goal::None;
    }
  } else if ((goal == Goal::Pay || goal == Goal::Station) && lastLeg && distance < kZoneReach) {
    // Standing in the zone: a touch without direction keeps the character still. A zone takes only from
    // a player who walks in while holding something (one that was entered empty-handed, say while
    // chopping next to it, waits): when nothing comes, step out towards the tile's centre and back in.
    Steer(joystick, glm::vec2{0});
    const UnlockZone* zone = targetZone.Get();
    if (goal == Goal::Pay && zone != nullptr && !zone->IsTaking() &&
        now - std::max(lastProgressTime, lastMoveTime) > kReenterAfter) {
      reentering = true;
      const Tile* tile = zone->ParentTile();
      const glm::vec3 centre = tile != nullptr ? tile->transform().position() : position;
      const glm::vec2 out = FlatDirection(waypoint, centre);
      const glm::vec3 outside = waypoint + glm::vec3(out.x, 0, out.y) * kReenterDistance;
      route.insert(route.begin() + static_cast<std::ptrdiff_t>(routeIndex), outside);
      bestDistance = std::numeric_limits<float>::max();
    }
  } else {
    glm::vec2 direction = FlatDirection(position, waypoint);
    // Blocked (by a resource the tool cannot hit, say): step aside for a moment, then try again.
    if (now - std::max({lastProgressTime, lastMoveTime, sidestepUntil}) > kSidestepAfter) {
      std::bernoulli_distribution side(0.5);
      const glm::vec2 perpendicular{-direction.y, direction.x};
      sidestep = side(random) ? perpendicular : -perpendicular;
      sidestepUntil = now + kSidestepFor;
    }
    if (now < sidestepUntil) {
      direction = glm::normalize(direction + sidestep * 1.5f);
    }
    Steer(joystick, direction);
  }
  if (now - lastProgressTime > kStuckGrace) stuckSeconds += dt;
}

}  // namespace pellora::app
