/*
 * Switches the phase and tells listeners both the old and the new one.
 */
#include "game/app/FSMManager.h"

namespace pellora {

const char* ToString(GamePhase phase) {
  switch (phase) {
    case GamePhase::Game:
      return "Game";
    case GamePhase::PopupStationUpgrade:
      return "PopupStationUpgrade";
    case GamePhase::PopupSettings:
      return "PopupSettings";
    case GamePhase::PopupModal:
      return "PopupModal";
  }
  return "Unknown";
}

void FSMManager::ChangePhase(GamePhase nextPhase) {
  GamePhase previous = currentPhase_;
  // Stored before the event is raised, so a handler calling CurrentPhase already gets the new
  // phase.
  currentPhase_ = nextPhase;
  onGamePhaseChanged.Invoke(previous, nextPhase);
}

}  // namespace pellora
