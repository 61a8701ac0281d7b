/*
 * Follows one world of a longer journey while the run's loop plays it, and tells the loop when to
 * stop. Frame is called after each played frame: it notes the world it began in, refreshes the
 * figures, and returns true once the next world has been played briefly or the last one has been
 * finished for a moment. Tile and tool figures stand still once the world is left, while the
 * lowest balance is still followed. AddSummary writes the result under "journeyLeg".
 */
#include "Journey.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameSession.h"
#include "PlayRecorder.h"
#include "QuestRecorder.h"
#include "engine/core/GameObject.h"
#include "game/facilities/ResourceConverter.h"
#include "game/resources/Resource.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/transport/CircuitTrain.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
#include "game/world/WorldData.h"

namespace pellora::app {

namespace {

// The prices in play are looked over this often (simulated seconds).
constexpr double kPriceCheckEvery = 5.0;
// Frames played in the next world before the run stops: it is laid out, entered and saved by then.
constexpr int kFramesInNextWorld = 3;
// Simulated seconds the last world plays on once finished: its congratulations burst is shown by then.
constexpr double kSecondsAfterLastWorld = 3.0;

// Asked about world_ + 1 below: a world whose following ID is not in the list counts as the last.
bool HasWorld(const MapManager& mapManager, std::int32_t id) {
  for (const WorldData* world : mapManager.Worlds()) {
    if (world != nullptr && world->ID() == id) return true;
  }
  return false;
}

}  // namespace

JourneyLeg::JourneyLeg(bool pacing) {
  if (!pacing) return;
  // The log has to exist before the watch, which is built on it. Without pacing both stay null,
  // and later code tests pacing_ alone.
  pacing_ = std::make_unique<PacingLog>();
  pacingWatch_ = std::make_unique<PacingWatch>(*pacing_);
}

JourneyLeg::~JourneyLeg() = default;

// Gathers the currencies this map can yield: from resources, converter outputs and train rewards.
// sourcesOf_ remembers the map, so the search is repeated only when the map changes.
void JourneyLeg::CollectSources(Map& map) {
  sourcesOf_ = &map;
  sources_.clear();
  std::vector<Resource*> resources;
  map.gameObject().GetComponentsInChildren(resources, true);
  for (const Resource* resource : resources) {
    if (resource->Currency() != nullptr) sources_.insert(resource->Currency());
  }
  std::vector<ResourceConverter*> converters;
  map.gameObject().GetComponentsInChildren(converters, true);
  for (const ResourceConverter* converter : converters) {
    // Only the output counts; what a converter takes in must come from another source.
    if (converter->conversion.Output().Currency() != nullptr) sources_.insert(converter->conversion.Output().Currency());
  }
  std::vector<CircuitTrain*> circuits;
  map.gameObject().GetComponentsInChildren(circuits, true);
  for (const CircuitTrain* circuit : circuits) {
    if (circuit->GetTrackReward().m_Currency != nullptr) sources_.insert(circuit->GetTrackReward().m_Currency);
  }
}

// A check at 12 s puts the next one at 17 s or later, which spares searching the map in each
// frame.
void JourneyLeg::CheckPrices(Map& map, double now) {
  if (now < nextPriceCheck_) return;
  nextPriceCheck_ = now + kPriceCheckEvery;
  if (sourcesOf_ != &map) CollectSources(map);
  std::vector<UnlockZone*> zones;
  map.gameObject().GetComponentsInChildren(zones);
  for (const UnlockZone* zone : zones) {
    if (zone->IsUnlocked() || !zone->IsActive()) continue;
    for (const CurrencyObjective& objective : zone->CurrencyObjectives()) {
      // Only a price that is neither reached nor covered needs a source in this world.
      if (objective.currency == nullptr || objective.IsReached() || objective.HasEnough()) continue;
      if (sources_.count(objective.currency) != 0) continue;
      const Tile* tile = zone->ParentTile();
      // An entry stays for the rest of the leg, even if the price can be paid later.
      outOfReach_.insert((tile != nullptr ? tile->gameObject().name() : std::string("?")) + ": " +
                         objective.currency->CurrencyName());
    }
  }
}

bool JourneyLeg::Frame(GameSession& session, double now) {
  MapManager* mapManager = session.mapManager();
  if (mapManager == nullptr || !session.launched()) return false;
  Map* map = mapManager->CurrentMap();
  const int current = mapManager->GetCurrentWorldID();
  if (world_ < 0) {
    world_ = current;
    worlds_ = static_cast<int>(mapManager->Worlds().size());
  }
  if (CurrencyManager* currencies = session.currencyManager()) {
    for (const CurrencySOImpl* currency : currencies->Currencies()) {
      // The minimum runs over all the currencies and frames together, and the name says which one
      // set it.
      if (currency->Value() < lowestCurrency_) {
        lowestCurrency_ = currency->Value();
        lowestCurrencyName_ = currency->CurrencyName();
      }
    }
  }
  // left_ keeps the leg in this branch for good once the world has changed.
  if (current != world_ || left_) {
    // On the way into the next world: played a few frames, so that it is laid out and saved.
    if (!left_) {
      left_ = true;
      // The time of the last frame seen in the old world, not `now`, which already belongs to the
      // next one.
      leftAt_ = lastFrame_;
      if (pacing_) pacing_->End(leftAt_);
    }
    if (map != nullptr) ++framesInNext_;
    return framesInNext_ >= kFramesInNextWorld;
  }
  lastFrame_ = now;
  if (map == nullptr) return false;
  if (const int tool = session.ToolLevel(); tool >= 0) {
    // The first known level is kept as the starting point, and toolLevel_ follows the current one.
    if (toolAtStart_ < 0) toolAtStart_ = tool;
    toolLevel_ = tool;
  }
  tilesTotal_ = 0;
  tilesUnlocked_ = 0;
  for (const Tile* tile : map->RegisteredTiles()) {
    ++tilesTotal_;
    if (tile->IsUnlocked()) ++tilesUnlocked_;
  }
  CheckPrices(*map, now);
  if (pacing_) {
    if (!pacing_->Entered()) {
      pacingWatch_->Follow(*map);
      pacing_->Enter(now, tilesTotal_, tilesUnlocked_);
    }
    pacing_->Tiles(now, tilesUnlocked_);
  }
  const std::vector<int>& finished = session.recorder().quests().worldsFinished();
  finished_ = std::find(finished.begin(), finished.end(), world_) != finished.end();
  // Set once. A world that was already finished when the leg began gets the time of the first
  // frame that saw it.
  if (finished_ && finishedAt_ < 0) {
    finishedAt_ = now;
    if (pacing_ && !HasWorld(*mapManager, world_ + 1)) pacing_->End(now);
  }
  // The last world ends the journey a moment after it is finished.
  return finished_ && !HasWorld(*mapManager, world_ + 1) && now - finishedAt_ >= kSecondsAfterLastWorld;
}

void JourneyLeg::AddSummary(nlohmann::ordered_json& summary) const {
  nlohmann::ordered_json leg;
  leg["world"] = world_;
  leg["worlds"] = worlds_;
  // Leaving the world takes precedence, then finishing it; a leg that did neither reports the last
  // frame played in it.
  const double seconds = left_ ? leftAt_ : finishedAt_ >= 0 ? finishedAt_ : lastFrame_;
  leg["secondsInWorld"] = std::round(seconds * 1e3) / 1e3;
  leg["left"] = left_;
  leg["tilesTotal"] = tilesTotal_;
  leg["tilesUnlocked"] = tilesUnlocked_;
  leg["worldFinished"] = finished_;
  // Starting at level 1 and ending at 3 gives 2; it is 0 if no level was ever known.
  leg["toolUpgrades"] = toolAtStart_ >= 0 ? toolLevel_ - toolAtStart_ : 0;
  leg["lowestCurrency"] = lowestCurrency_;
  leg["lowestCurrencyName"] = lowestCurrencyName_;
  leg["pricesOutOfReach"] = std::vector<std::string>(outOfReach_.begin(), outOfReach_.end());
  if (pacing_) leg["pacing"] = pacing_->Figures();
  summary["journeyLeg"] = leg;
}

}  // namespace pellora::app
