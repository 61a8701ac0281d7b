// What the train circuits need of the station popup: showing it for a circuit. The popup of the game
// scene registers itself while it exists; without one, entering a station zone changes only the phase.
#pragma once

namespace pellora {

class CircuitTrain;

class IStationPopup {
 public:
  virtual ~IStationPopup() = default;
  virtual void Show(CircuitTrain& circuit, bool animateGauges) = 0;

  static IStationPopup* Current() { return current; }
  static void Register(IStationPopup* popup) { current = popup; }
  static void Unregister(IStationPopup* popup) {
    if (current == popup) current = nullptr;
  }

 private:
  static inline IStationPopup* current = nullptr;
};

}  // namespace pellora
