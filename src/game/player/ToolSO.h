// The character's tool as authored data: entry L of `upgrades` is the upgrade from level L to L + 1
// (its picture, its price and how long the facility takes); `handlebar` lends its picture to the zipline
// hints. Levels count from 0 and are shown as level + 1.
#pragma once

#include <string>
#include <vector>

#include "engine/content/DataAsset.h"
#include "game/save/CurrencyAmount.h"

namespace pellora {

struct ToolSO : public engine::DataAsset {
  struct Upgrade {
    std::string sprite;
    std::vector<CurrencyAmount> cost;
    float durationInSeconds = 0.0f;

    const std::string& Sprite() const { return sprite; }
    const std::vector<CurrencyAmount>& Cost() const { return cost; }
    float DurationInSeconds() const { return durationInSeconds; }
  };

  std::vector<Upgrade> upgrades;
  Upgrade handlebar;
};

}  // namespace pellora
