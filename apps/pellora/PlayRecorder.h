// What happened in a run, counted for the summary and, with --trace, written as JSON lines with the
// simulated time: tiles opening (and whether they were restored), zones taking portions and completing,
// currencies changing with where a gain came from, tool hits, and every analytics event handed to the
// event sender. Everything it writes follows from the game's state, so that the same input on the same
// data gives the same trace.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FacilityRecorder.h"
#include "ScenarioRecorder.h"
#include "QuestRecorder.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "TrainTrace.h"

namespace engine {
class GameObject;
class Runtime;
}
namespace engine::di {
class Container;
}

namespace pellora {
class AdsKitFacade;
class CurrencyManager;
class GameAdsManager;
class IEventSender;
class Map;
class MapManager;
class PowerupManager;
class PowerupSpawner;
class Tile;
class UnlockZone;
}  // namespace pellora

namespace pellora::app {

class PlayRecorder {
 public:
  PlayRecorder();
  ~PlayRecorder();
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;

  // Opens the trace file; false when it cannot be written.
  bool OpenTrace(const std::string& path, std::string& error);
  // Listens to the analytics events handed to the sender.
  void WatchAnalytics(IEventSender& sender);
  void WatchCurrencies(CurrencyManager& currencyManager);
  // Powerups dropped, taken, switched on and off, and left to vanish, and the reward popups of a
  // returning player (PlayRecorderPowerups.cpp).
  void WatchPowerups(PowerupManager& powerupManager, PowerupSpawner& powerupSpawner);
  // Once per frame: follows the current map (its tiles, resources and zones as they appear).
  void Follow(MapManager& mapManager);

  int zonesCompleted() const { return zonesCompleted_; }
  int hits() const { return hits_; }
  // Rides of the character: zipline rides begun (the handlebar grabbed), slingshot shots launched.
  int ziplineRides() const { return ziplineRides_; }
  int slingshotShots() const { return slingshotShots_; }
  // Travellers whose journey ended in play (not restored), each counted once.
  int travelsCompleted() const { return static_cast<int>(travelsCompleted_.size()); }
  const TrainTrace& trains() const { return *trains_; }
  const FacilityRecorder& facilities() const { return facilities_; }
  const ScenarioRecorder& scenarios() const { return scenarios_; }
  const QuestRecorder& quests() const { return quests_; }
  // The ids of the worlds laid out during the run, in the order they were first reached.
  const std::vector<int>& worldsVisited() const { return worldsVisited_; }
  // Powerups taken, by kind name ("PLAYER_SPEED_UP": 2); drops and those that vanished untaken.
  const std::map<std::string, int>& powerupsTaken() const { return powerupsTaken_; }
  int powerupsSpawned() const { return powerupsSpawned_; }
  int powerupsExpired() const { return powerupsExpired_; }
  // Congratulation bursts shown (a tile that deserves one opened in play).
  int congratulationsShown() const { return congratulationsShown_; }

  // The ads (PlayRecorderAds.cpp): what the SDK loaded or failed to load, once the kit has started, and
  // what the game asked for and how each ad ended.
  bool WatchAdsKit(AdsKitFacade& facade);
  void WatchGameAds(GameAdsManager& gameAds);
  // Vibrations, reminders scheduled and cancelled, store reviews asked for.
  void WatchDevice(engine::Runtime& runtime);
  // Ads shown and closed, by format ("interstitial", "rewarded"; a banner counts when it shows).
  const std::map<std::string, int>& adsShown() const { return adsShown_; }

  void Flush();

 private:
  class AnalyticsTap;

  void Write(const std::string& kind, std::string fields);
  // Whether the object is part of the map being followed.
  bool OnMap(const engine::GameObject& object) const;
  void WatchRides();  // PlayRecorderRides.cpp
  void StopWatchingRides();
  void WatchTravellers();  // PlayRecorderTravellers.cpp
  void StopWatchingTravellers();

  std::ofstream trace_;
  bool tracing_ = false;
  // Weak: a new map may take the old one's address after a world change.
  engine::Ref<Map> map_;
  engine::EventToken hitToken_{};
  engine::EventToken zoneProgressToken_{};
  std::vector<engine::EventToken> currencyTokens_;
  CurrencyManager* currencyManager_ = nullptr;
  engine::EventToken zoneUnlockedToken_{};
  engine::EventToken tileActivatedToken_{};
  std::shared_ptr<AnalyticsTap> analytics_;
  int zonesCompleted_ = 0;
  int hits_ = 0;
  int ziplineRides_ = 0;
  int slingshotShots_ = 0;
  engine::EventToken rideTokens_[4] = {};
  std::set<std::string> travelsCompleted_;
  engine::EventToken travelTokens_[3] = {};
  void StopWatchingAds();
  std::map<std::string, int> adsShown_;
  AdsKitFacade* adsFacade_ = nullptr;
  engine::EventToken adsRecordToken_ = 0;
  GameAdsManager* gameAds_ = nullptr;
  engine::EventToken gameAdsToken_ = 0;
  engine::Runtime* deviceRuntime_ = nullptr;
  engine::EventToken deviceTokens_[3] = {};
  FacilityRecorder facilities_{[this](const std::string& kind, std::string fields) { Write(kind, std::move(fields)); },
                               [this] { return tracing_; }};
  ScenarioRecorder scenarios_{[this](const std::string& kind, std::string fields) { Write(kind, std::move(fields)); }};
  QuestRecorder quests_{[this](const std::string& kind, std::string fields) { Write(kind, std::move(fields)); },
                        [this] { return tracing_; }};
  std::vector<int> worldsVisited_;
  struct PowerupWatch;
  std::shared_ptr<PowerupWatch> powerups_;
  std::map<std::string, int> powerupsTaken_;
  int powerupsSpawned_ = 0;
  int powerupsExpired_ = 0;
  std::unique_ptr<TrainTrace> trains_;
  int congratulationsShown_ = 0;
  engine::EventToken congratulationsToken_ = 0;
};

}  // namespace pellora::app
