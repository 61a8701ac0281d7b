/*
 * Keeps totals of train payouts and upgrades from static events, and writes a trace line for each
 * event when tracing is wanted. The totals change before the tracing check, so the summary does
 * not depend on it. AddSummary joins these totals with the state of the current map's circuits,
 * read at the moment it is called.
 */
#include "TrainTrace.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/HubReservoir.h"
#include "game/transport/HubStation.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Train.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {
using Json = nlohmann::ordered_json;

// A circuit is named after the tile of its first track. Without a first track, or when that track
// has no tile, its own object's name is used.
std::string CircuitName(const CircuitTrain& circuit) {
  const Track* first = circuit.FirstTrack();
  const Tile* tile = first != nullptr ? first->ParentTile() : nullptr;
  return tile != nullptr ? tile->gameObject().name() : circuit.gameObject().name();
}
}  // namespace

TrainTrace::TrainTrace(Writer writer, std::function<bool()> tracingWanted)
    : write(std::move(writer)), tracing(std::move(tracingWanted)) {
  filledToken = HubReservoir::OnAnyTrainFilled.Add([this](HubReservoir&, Train& train) {
    // The circuit is checked first because CircuitName needs one to dereference.
    if (train.GetCircuit() == nullptr || !Tracing()) return;
    write("wagonsFilled", Json{{"circuit", CircuitName(*train.GetCircuit())}, {"wagons", train.FilledWagons}}.dump());
  });
  payoutToken = HubStation::OnAnyPayout.Add([this](HubStation&, Train& train, float amount) {
    // Money and count are added before the checks, so a payout from a train without a circuit is
    // still in the totals although it gets no line.
    earnings += amount;
    ++payouts;
    if (train.GetCircuit() == nullptr || !Tracing()) return;
    // Only the written amount is rounded to cents, so 12.346 appears as 12.35. The running total
    // keeps the full value, and rounding errors do not add up.
    write("stationPayout", Json{{"circuit", CircuitName(*train.GetCircuit())},
                                {"amount", std::round(amount * 100.0) / 100.0}}.dump());
  });
  upgradeToken = CircuitTrain::OnAnyUpgradeBought.Add([this](CircuitTrain& circuit, EUpgradeCircuit type, int level) {
    ++upgradesBought;
    if (!Tracing()) return;
    write("upgradeBought", Json{{"circuit", CircuitName(circuit)}, {"upgrade", UpgradeName(type)}, {"level", level}}.dump());
  });
}

TrainTrace::~TrainTrace() {
  HubReservoir::OnAnyTrainFilled.Remove(filledToken);
  HubStation::OnAnyPayout.Remove(payoutToken);
  CircuitTrain::OnAnyUpgradeBought.Remove(upgradeToken);
}

// Without a map manager or a current map, trainsRunning is 0 and trainUpgrades an empty object, so
// the summary has the same keys either way.
void TrainTrace::AddSummary(Json& summary, MapManager* mapManager) const {
  int running = 0;
  Json upgrades = Json::object();
  Map* map = mapManager != nullptr ? mapManager->CurrentMap() : nullptr;
  if (map != nullptr) {
    std::vector<CircuitTrain*> circuits;
    map->gameObject().GetComponentsInChildren(circuits, true);
    for (CircuitTrain* circuit : circuits) {
      const Train* train = circuit->GetTrain();
      // A train counts as running only if its circuit is full and its follower is travelling; the
      // null checks come before the calls that need them.
      if (circuit->IsFull() && train != nullptr && train->GetTrackFollower() != nullptr &&
          train->GetTrackFollower()->IsTravelling()) {
        ++running;
      }
      // Levels are read only once the circuit has been initialised.
      if (const UpgradeCircuit* levels = circuit->GetUpgradeCircuit(); levels != nullptr && circuit->DidInit()) {
        Json entry = Json::object();
        for (const auto& [type, table] : levels->Upgrades()) entry[UpgradeName(type)] = table->CurrentLevel();
        // Keyed by circuit name: if two circuits share a name, the later one replaces the earlier.
        upgrades[CircuitName(*circuit)] = entry;
      }
    }
  }
  summary["trainsRunning"] = running;
  summary["trainEarnings"] = std::round(earnings * 100.0) / 100.0;
  summary["trainPayouts"] = payouts;
  summary["trainUpgradesBought"] = upgradesBought;
  summary["trainUpgrades"] = upgrades;
}

}  // namespace pellora::app
