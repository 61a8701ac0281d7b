// What the train circuits need of the station popup: showing it for a circuit (and, for the bot, its buy
// buttons and close control). The popup of the game scene registers itself while it exists; without one,
// entering a station zone changes only the phase.
#pragma once

#include "game/transport/TransportEnums.h"

namespace pellora {

class CircuitTrain;

class IStationPopup {
 public:
  virtual ~IStationPopup() = default;
  virtual void Show(CircuitTrain& circuit, bool animateGauges) = 0;
  virtual bool IsOpen() const = 0;
  // The buy button of the upgrade's row, as a press would.
  virtual void Buy(EUpgradeCircuit type) = 0;
  // The close control.
  virtual void Close() = 0;

  static IStationPopup* Current() { return current; }
  static void Register(IStationPopup* popup) { current = popup; }
  static void Unregister(IStationPopup* popup) {
    if (current == popup) current = nullptr;
  }

 private:
  static inline IStationPopup* current = nullptr;
};

}  // namespace pellora
