// Which popup, if any, covers the game. The joystick, the powerup bar and the buttons listen to the
// changes through FSMManager.
#pragma once

#include <cstdint>

namespace pellora {

enum class GamePhase : std::int32_t {
  Game = 0,                 // free play
  PopupStationUpgrade = 1,  // the station upgrade popup is open
  PopupSettings = 2,        // the settings popup is open
  PopupModal = 3,           // a modal reward popup is open (offline earnings, welcome back)
};

const char* ToString(GamePhase phase);

}  // namespace pellora
