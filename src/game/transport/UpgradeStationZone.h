// The spot beside a complete circuit's station where the player opens the station popup: registered with
// entity detection once its circuit is full; walking in switches the game phase to PopupStationUpgrade and
// shows the popup for the circuit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/world/IInteractible.h"

namespace pellora {

class CircuitTrain;
class FSMManager;
class MappedObject;

class UpgradeStationZone : public engine::Component, public engine::di::Injectable, public IInteractible {
 public:
  static constexpr float DetectionRadius = 1.2f;

  void Inject(const engine::di::Container& container) override;
  void OnDestroy() override;

  void Init(CircuitTrain& circuit);
  void OnEnter() override;
  void OnExit() override {}

  CircuitTrain* GetCircuit() const { return circuit; }

  // Every zone entered with a circuit: who shows the station popup listens (the popup, the bot).
  static inline engine::Event<UpgradeStationZone&> OnAnyZoneEntered;

 private:
  FSMManager* fsmManager = nullptr;
  CircuitTrain* circuit = nullptr;
  MappedObject* mappedObject = nullptr;
};

}  // namespace pellora
