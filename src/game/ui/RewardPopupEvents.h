// What the two reward popups of a returning player report, for the traces: a popup offered (with what it
// gives) and the choice the player made.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace pellora {

struct RewardPopupReport {
  std::string popup;   // "welcomeBack" or "offlineEarnings"
  std::string action;  // "offered", "taken", "takenBoosted", "closed"
  std::string reward;  // what it gives: "PLAYER_SPEED_UP 1 min" or "Wood 50, Stone 7"
};

inline engine::Event<const RewardPopupReport&> OnRewardPopup;

}  // namespace pellora
