/*
 * Finds train stations worth visiting and buys upgrades there. Rebuild collects the map's station
 * zones and track tiles, which ZoneWeight and ChooseStation then read. Entering a zone raises an
 * event that only notes the zone; the next Tick takes the note and does the buying. ChooseStation
 * and Tick both ask BestAffordable, so a station is chosen by the same test that later picks the
 * purchase.
 */
#include "AutoPlayerTrains.h"

#include "BotTime.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/app/GamePhase.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/IStationPopup.h"
#include "game/transport/Track.h"
#include "game/transport/UpgradeStationZone.h"
#include "game/unlock/TileUnlockZoneHexa.h"
#include "game/world/Map.h"
#include "game/world/MapHelper.h"
#include "game/world/Tile.h"

namespace pellora::app {

// The handler captures this, so the destructor has to remove it before the object goes.
AutoPlayerTrains::AutoPlayerTrains() {
  enteredToken = UpgradeStationZone::OnAnyZoneEntered.Add([this](UpgradeStationZone& zone) { entered = &zone; });
}

AutoPlayerTrains::~AutoPlayerTrains() { UpgradeStationZone::OnAnyZoneEntered.Remove(enteredToken); }

// Must run again for a new map: trackTiles holds plain pointers into the old one. An entry noted
// there is dropped as well.
void AutoPlayerTrains::Rebuild(Map& map) {
  stationZones.clear();
  trackTiles.clear();
  std::vector<UpgradeStationZone*> zones;
  map.gameObject().GetComponentsInChildren(zones, true);
  for (UpgradeStationZone* zone : zones) stationZones.emplace_back(zone);
  std::vector<Track*> tracks;
  map.gameObject().GetComponentsInChildren(tracks, true);
  for (const Track* track : tracks) {
    if (track->m_TrackData.m_Enable && track->ParentTile() != nullptr) trackTiles.push_back(track->ParentTile());
  }
  entered.Reset();
}

// Gives 0.5 to a side zone that faces a still locked track tile, otherwise 1. From cell (2, 3)
// with an offset of (1, 0), it looks for a track tile at (3, 3).
float AutoPlayerTrains::ZoneWeight(const UnlockZone& zone) const {
  const auto* side = dynamic_cast<const TileUnlockZoneHexa*>(&zone);
  const Tile* from = zone.ParentTile();
  if (side == nullptr || from == nullptr) return 1.0f;
  const glm::ivec2 cell = from->Position() + MapHelper::GetDirectionOffset(side->m_Direction);
  for (const Tile* tile : trackTiles) {
    if (!tile->IsUnlocked() && tile->Position() == cell) return 0.5f;
  }
  return 1.0f;
}

// The result means something only when found is true, since WAGONS is also returned when nothing
// can be bought.
EUpgradeCircuit AutoPlayerTrains::BestAffordable(const CircuitTrain& circuit, bool& found) {
  found = false;
  const UpgradeCircuit* upgrades = circuit.GetUpgradeCircuit();
  if (upgrades == nullptr) return EUpgradeCircuit::WAGONS;
  // More wagons pay more on every trip; a faster train and a shorter stop come after.
  for (EUpgradeCircuit type : {EUpgradeCircuit::WAGONS, EUpgradeCircuit::TRAIN_SPEED, EUpgradeCircuit::LOAD_SPEED}) {
    const Upgrade* table = upgrades->Get(type);
    if (table != nullptr && table->CanUpgrade()) {
      found = true;
      return type;
    }
  }
  return EUpgradeCircuit::WAGONS;
}

UpgradeStationZone* AutoPlayerTrains::ChooseStation(const glm::vec3& from) const {
  // Closer than this the character stands in the zone already: it must leave before it can enter again.
  constexpr float kInside = 3.0f;
  // Takes the first station that qualifies in the order collected, not the nearest.
  for (const engine::Ref<UpgradeStationZone>& ref : stationZones) {
    UpgradeStationZone* zone = ref.Get();
    if (zone == nullptr || zone->GetCircuit() == nullptr || !zone->gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = zone->transform().position();
    // Height is ignored: 1 along x and 2 along z is about 2.2, so that station is skipped.
    if (glm::length(glm::vec2(at.x - from.x, at.z - from.z)) < kInside) continue;
    bool found = false;
    BestAffordable(*zone->GetCircuit(), found);
    if (found) return zone;
  }
  return nullptr;
}

bool AutoPlayerTrains::Tick() {
  UpgradeStationZone* zone = entered.Get();
  if (zone == nullptr) return false;
  // Taken once, so each entry buys at most one upgrade.
  entered.Reset();
  CircuitTrain* circuit = zone->GetCircuit();
  if (circuit == nullptr) return false;
  IStationPopup* popup = IStationPopup::Current();
  // The best affordable upgrade through its row's buy button; then the close control.
  bool found = false;
  const EUpgradeCircuit type = BestAffordable(*circuit, found);
  const BotTime::GameWork press;
  if (found) {
    if (popup != nullptr) {
      popup->Buy(type);
    } else {
      circuit->Upgrade(type, false);
    }
  }
  // Closed even when nothing was affordable.
  if (popup != nullptr) popup->Close();
  return true;
}

}  // namespace pellora::app
