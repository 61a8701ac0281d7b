// A delivery spot: an unlock zone whose objectives are resources to hand in for a quest. It takes them
// from the player like any zone and keeps what was paid per currency under its tile
// ("<zone tag>_ResourceGoalZone_PendingAmount_<currency>"); once everything has landed it raises
// OnZoneUnlocked, in play or, when the saved amounts already meet every objective, at load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/unlock/UnlockZone.h"

namespace engine {
class Transform;
}

namespace pellora {

class ResourceAnimation;

class ResourceGoalZone : public UnlockZone {
 public:
  static constexpr float FlightSeconds = 0.75f;
  static constexpr const char* KeyInfix = "_ResourceGoalZone_PendingAmount_";

  // Authored.
  std::vector<CurrencyObjective> currencyObjectives_;
  engine::Transform* resourcePanelPosition = nullptr;
  engine::Transform* endResourceAnimationPosition = nullptr;
  ResourceAnimation* resourceAnimationPlayerToTile = nullptr;  // the player-to-tile flight

  void Init() override;
  void OnUnlock(bool isInitializing) override;
  void UpdatePosObjective() override;
  void FetchCurrentResourcesZone() override;
  void SaveCurrentResourcesZone() override;
  void PopParticles(CurrencySOImpl* currency, FlightCallback callback) override;

  const std::vector<std::string>& DataManagerKeys() const { return dataManagerKeys; }

  engine::Event<bool> OnZoneUnlocked;

 protected:
  void OnDestroy() override;

 private:
  std::vector<std::string> dataManagerKeys = [] {
    std::vector<std::string> keys;
    keys.reserve(6);
    return keys;
  }();
  std::vector<std::string> objectiveKeys;
  engine::EventToken tileToken = 0;
  bool initDone = false;
};

}  // namespace pellora
