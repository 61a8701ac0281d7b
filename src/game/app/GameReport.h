// The outcome of one level, as the game coordinator reports it when the level ends.
#pragma once

#include <cstdint>

namespace pellora {

enum class GameResultState { Undefined = 0, Win = 1, Lose = 2 };

struct GameReport {
  std::int32_t LevelId = 0;
  float Score = 0;
  GameResultState Result = GameResultState::Undefined;
};

}  // namespace pellora
