// Holds the game phase of one game scene. The last call to ChangePhase wins; there is no other rule.
#pragma once

#include "engine/core/Event.h"
#include "game/app/GamePhase.h"

namespace pellora {

class FSMManager {
 public:
  GamePhase CurrentPhase() const { return currentPhase_; }
  void SetCurrentPhase(GamePhase phase) { currentPhase_ = phase; }

  // Raises onGamePhaseChanged(previous, next) even when the phase does not change.
  void ChangePhase(GamePhase nextPhase);

  engine::Event<GamePhase, GamePhase> onGamePhaseChanged;

 private:
  GamePhase currentPhase_ = GamePhase::Game;
};

}  // namespace pellora
