/*
 * Makes a place on the map open a circuit's upgrade popup. Init binds the circuit and registers
 * the zone's mapped object, OnEnter reacts to a visit, and OnDestroy takes the registration back.
 */
#include "game/transport/UpgradeStationZone.h"

#include "engine/core/GameObject.h"
#include "game/app/FSMManager.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/IStationPopup.h"
#include "game/world/MappedObject.h"

namespace pellora {

void UpgradeStationZone::Inject(const engine::di::Container& container) {
  fsmManager = container.TryResolve<FSMManager>();
}

void UpgradeStationZone::OnDestroy() {
  if (mappedObject != nullptr && mappedObject->IsRegistered()) mappedObject->UnregisterMap();
}

void UpgradeStationZone::Init(CircuitTrain& target) {
  circuit = &target;
  mappedObject = GetComponent<MappedObject>();
  if (mappedObject != nullptr && !mappedObject->IsRegistered()) mappedObject->RegisterMap(DetectionRadius);
}

void UpgradeStationZone::OnEnter() {
  // Before Init a visit does nothing. Afterwards the event is raised even when there is no phase
  // manager or popup.
  if (circuit == nullptr) return;
  if (fsmManager != nullptr) fsmManager->ChangePhase(GamePhase::PopupStationUpgrade);
  if (IStationPopup* popup = IStationPopup::Current()) popup->Show(*circuit, false);
  OnAnyZoneEntered.Invoke(*this);
}

}  // namespace pellora
