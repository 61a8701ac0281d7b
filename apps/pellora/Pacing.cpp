/*
 * Turns game events into timed moments and boils them down to pacing figures as JSON. PacingWatch
 * subscribes to class-wide events in its constructor; its handlers let through what happens in
 * play on the followed map and pass a short text to PacingLog. The log takes moments only between
 * Enter and End, and the handlers also stay silent until Follow has given them a map, so both
 * Enter and Follow must come before anything counts. Figures can be asked for at any point, since
 * it closes the last gap itself without changing the log.
 */
#include "Pacing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/progression/CompositeGoal.h"
#include "game/progression/Goal.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/HubReservoir.h"
#include "game/transport/Train.h"
#include "game/world/BiomeInfo.h"
#include "game/world/BiomeType.h"
#include "game/world/Map.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kQuestPrefix = "Quest_";
// Something new should come at least this often (seconds); the longer waits are listed.
constexpr double kTargetGapSeconds = 120.0;

// Gives a Json rather than a double so that callers can choose between it and a null Json in one
// conditional. 100 seconds are 1.6667 minutes and come out as 1.67.
Json Minutes(double seconds) { return std::round(seconds / 60.0 * 100.0) / 100.0; }

// The quest whose own goal this is: a composite on an object named "Quest_<name>"; empty for other goals.
std::string QuestNamed(const Goal& goal) {
  const std::string& name = goal.gameObject().name();
  // rfind with position 0 can only match at the start, so this is a prefix test. "Quest_Bridge"
  // gives "Bridge"; a bare "Quest_" gives an empty name, which the caller treats like any goal
  // that is not a quest.
  if (dynamic_cast<const CompositeGoal*>(&goal) == nullptr || name.rfind(kQuestPrefix, 0) != 0) return {};
  return name.substr(std::char_traits<char>::length(kQuestPrefix));
}

}  // namespace

// Only the first call counts. The total must be stored before Tiles runs, because Tiles does
// nothing while it is 0; tenths already open at entry are then marked at minute 0.
void PacingLog::Enter(double now, int tilesTotal, int tilesOpen) {
  if (entered_) return;
  entered_ = true;
  enteredAt_ = now;
  lastSeen_ = now;
  tilesTotal_ = tilesTotal;
  Tiles(now, tilesOpen);
}

void PacingLog::Tiles(double now, int tilesOpen) {
  if (!entered_ || ended_ || tilesTotal_ <= 0) return;
  lastSeen_ = std::max(lastSeen_, now);
  // One call may mark several tenths, and a tenth keeps its first time because only entries still
  // at -1 are written. Multiplying instead of dividing keeps the test exact: of 41 tiles, 4 give
  // 40 and miss the first tenth, 5 give 50 and reach it, and the last tenth needs all 41.
  for (int tenth = 1; tenth <= 10; ++tenth) {
    // Reached once the open tiles make up that share of the world (10 tiles of 41 reach the second tenth).
    if (tenthsAt_[tenth - 1] < 0 && tilesOpen * 10 >= tenth * tilesTotal_) tenthsAt_[tenth - 1] = now;
  }
}

void PacingLog::Add(double now, std::string what) {
  if (!entered_ || ended_) return;
  lastSeen_ = std::max(lastSeen_, now);
  // Tile moments are told apart by their text alone, so no other kind of moment may begin with
  // "tile". This has to read the text before the next line moves it away.
  if (firstTileAt_ < 0 && what.rfind("tile", 0) == 0) firstTileAt_ = now;
  moments_.push_back({now, std::move(what)});
}

void PacingLog::End(double now) {
  if (!entered_ || ended_) return;
  ended_ = true;
  // The end is never earlier than the last time seen, so the closing gap in Figures cannot come
  // out negative.
  endedAt_ = std::max(now, lastSeen_);
}

Json PacingLog::Figures() const {
  Json figures = Json::object();
  if (!entered_) return figures;
  const double end = ended_ ? endedAt_ : lastSeen_;
  figures["minutes"] = Minutes(end - enteredAt_);
  figures["firstTileMinute"] = firstTileAt_ >= 0 ? Minutes(firstTileAt_ - enteredAt_) : Json();
  Json tenths = Json::array();
  for (double at : tenthsAt_) tenths.push_back(at >= 0 ? Minutes(at - enteredAt_) : Json());
  figures["tenthsMinutes"] = tenths;
  // The gaps run from the entry to the first new thing, between new things, and from the last one to the
  // end (leaving for the next world ends a wait as well).
  double longest = -1;
  double longestFrom = enteredAt_;
  std::string longestEndedBy;
  Json overTarget = Json::array();
  double previous = enteredAt_;
  auto gap = [&](double at, const std::string& endedBy) {
    // The strict comparison keeps the earliest of equally long gaps. Starting from -1 lets even a
    // gap of zero length count, so the three longest-gap figures are filled in for a log with no
    // moments.
    if (at - previous > longest) {
      longest = at - previous;
      longestFrom = previous;
      longestEndedBy = endedBy;
    }
    if (at - previous > kTargetGapSeconds) {
      overTarget.push_back(Json{{"fromMinute", Minutes(previous - enteredAt_)},
                                {"minutes", Minutes(at - previous)},
                                {"endedBy", endedBy}});
    }
    // Each call measures from where the one before it stopped, so the gaps must be passed in time
    // order.
    previous = at;
  };
  // Entered at 10 s, with moments at 40 and 200 and the end at 260, the gaps are 30, 160 and 60
  // seconds. The longest is 2.67 minutes, begins at minute 0.5, and is the only one over the
  // target.
  for (const Moment& moment : moments_) gap(moment.at, moment.what);
  gap(end, ended_ ? "end" : "still waiting");
  figures["longestGapMinutes"] = Minutes(longest);
  figures["longestGapFromMinute"] = Minutes(longestFrom - enteredAt_);
  figures["longestGapEndedBy"] = longestEndedBy;
  figures["gapsOverTwoMinutes"] = overTarget;
  figures["newThings"] = moments_.size();
  return figures;
}

PacingWatch::PacingWatch(PacingLog& log) : log_(log) {
  tileToken_ = Tile::OnAnyTileActivated.Add([this](Tile& tile, bool isInitializing) {
    if (isInitializing || !Recording() || !OnMap(tile.gameObject())) return;
    const double now = engine::Time::TimeSinceStart();
    log_.Add(now, "tile " + tile.gameObject().name());
    // insert reports true only for a biome not yet in the set. Such a tile adds two moments with
    // the same time, so it counts twice in "newThings" while the gap between the two is zero.
    if (const BiomeInfo* biome = tile.GetBiomeInfo();
        biome != nullptr && biomes_.insert(static_cast<int>(biome->biomeType)).second) {
      log_.Add(now, std::string("biome ") + BiomeTypeName(biome->biomeType));
    }
  });
  conversionToken_ = ResourceConverter::OnAnyConversion.Add([this](ResourceConverter& converter, const CurrencyConversion&) {
    // The insertion stands last on purpose: a conversion outside the recording or on another map
    // must not use up the converter's first time.
    if (!Recording() || !OnMap(converter.gameObject()) || !convertersUsed_.insert(&converter).second) return;
    log_.Add(engine::Time::TimeSinceStart(), "converter " + converter.gameObject().name());
  });
  toolToken_ = ToolUpgradeFacility::OnAnyUpgradeCompleted.Add([this](ToolUpgradeFacility& workshop, int level) {
    if (!Recording() || !OnMap(workshop.gameObject())) return;
    log_.Add(engine::Time::TimeSinceStart(), "tool level " + std::to_string(level));
  });
  filledToken_ = HubReservoir::OnAnyTrainFilled.Add([this](HubReservoir& reservoir, Train& train) {
    const CircuitTrain* circuit = train.GetCircuit();
    if (!Recording() || circuit == nullptr || !OnMap(reservoir.gameObject()) || !trainsStarted_.insert(circuit).second)
      return;
    log_.Add(engine::Time::TimeSinceStart(), "train " + circuit->gameObject().name());
  });
  trainUpgradeToken_ = CircuitTrain::OnAnyUpgradeBought.Add([this](CircuitTrain& circuit, EUpgradeCircuit, int level) {
    if (!Recording() || !OnMap(circuit.gameObject())) return;
    log_.Add(engine::Time::TimeSinceStart(), "train upgrade " + circuit.gameObject().name() + " " + std::to_string(level));
  });
  goalToken_ = Goal::OnAnyGoalComplete.Add([this](Goal& goal, bool isInitializing) {
    if (isInitializing || !Recording() || !OnMap(goal.gameObject())) return;
    if (const std::string quest = QuestNamed(goal); !quest.empty()) {
      log_.Add(engine::Time::TimeSinceStart(), "quest " + quest);
    }
  });
}

// The events belong to the classes and outlive the watch, while the handlers hold its address, so
// each one has to be removed here.
PacingWatch::~PacingWatch() {
  Tile::OnAnyTileActivated.Remove(tileToken_);
  ResourceConverter::OnAnyConversion.Remove(conversionToken_);
  ToolUpgradeFacility::OnAnyUpgradeCompleted.Remove(toolToken_);
  HubReservoir::OnAnyTrainFilled.Remove(filledToken_);
  CircuitTrain::OnAnyUpgradeBought.Remove(trainUpgradeToken_);
  Goal::OnAnyGoalComplete.Remove(goalToken_);
}

// Seeds the set with the biomes of tiles already unlocked, so that a further tile of one of them
// adds no biome moment.
void PacingWatch::Follow(const Map& map) {
  map_ = &map;
  for (const Tile* tile : map.RegisteredTiles()) {
    if (tile->IsUnlocked() && tile->GetBiomeInfo() != nullptr)
      biomes_.insert(static_cast<int>(tile->GetBiomeInfo()->biomeType));
  }
}

bool PacingWatch::Recording() const { return map_ != nullptr && log_.Entered() && !log_.Ended(); }

bool PacingWatch::OnMap(const engine::GameObject& object) const {
  return map_ != nullptr && object.GetComponentInParent<Map>() == map_;
}

}  // namespace pellora::app
