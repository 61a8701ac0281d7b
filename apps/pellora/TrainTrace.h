// What the trains did in a run: wagons filled at reservoirs, payouts at stations and upgrades bought,
// written as trace lines ("wagonsFilled", "stationPayout", "upgradeBought") and counted for the summary
// (trainsRunning, trainEarnings, trainUpgrades).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace pellora {
class MapManager;
}

namespace pellora::app {

class TrainTrace {
 public:
  using Writer = std::function<void(const std::string& kind, std::string fields)>;
  // `tracing`, when given, says whether lines are wanted at all: none are built while it is false.
  explicit TrainTrace(Writer writer, std::function<bool()> tracing = {});
  ~TrainTrace();
  TrainTrace(const TrainTrace&) = delete;
  TrainTrace& operator=(const TrainTrace&) = delete;

  double Earnings() const { return earnings; }
  int Payouts() const { return payouts; }
  int UpgradesBought() const { return upgradesBought; }
  // Adds trainsRunning, trainEarnings, trainPayouts and trainUpgrades (per circuit, the three levels).
  void AddSummary(nlohmann::ordered_json& summary, MapManager* mapManager) const;

 private:
  bool Tracing() const { return !tracing || tracing(); }

  Writer write;
  std::function<bool()> tracing;
  engine::EventToken filledToken = 0;
  engine::EventToken payoutToken = 0;
  engine::EventToken upgradeToken = 0;
  double earnings = 0;
  int payouts = 0;
  int upgradesBought = 0;
};

}  // namespace pellora::app
