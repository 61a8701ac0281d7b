// What a returning player finds waiting: after at least `offlineEarningsCooldownInHour` hours since the
// last check, a set of resources of the biome unlocked last (the biome table's list, shuffled), collected
// as is or doubled after a rewarded ad, flying from the character to the character before they are
// credited. The amounts never grow with the time away, so a clock moved forward mints nothing more than
// one popup's reward and a clock moved back opens nothing.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/save/CurrencyAmount.h"
#include "game/ui/View.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pellora {

class BiomeInfoSo;
class CurrencyManager;
class FSMManager;
class IGameAdsManager;
class MapManager;
class ResourceAnimation;

class PopupOfflineEarningsView : public View<PopupOfflineEarningsView>, public engine::di::Injectable {
 public:
  static constexpr int kMaxParticles = 30;
  static constexpr float kFlightSeconds = 1.25f;

  struct RewardCardInfo {
    engine::Transform* rewardCard = nullptr;
    engine::Image* rewardImg = nullptr;
    engine::Text* rewardAmountTxt = nullptr;
  };

  // Authored.
  float offlineEarningsCooldownInHour = 3.0f;
  engine::Transform* halo = nullptr;
  std::vector<RewardCardInfo> rewardCardInfos;
  engine::Button* buttonGet = nullptr;
  engine::Button* buttonGetBoost = nullptr;
  engine::Text* buttonGetLabel = nullptr;
  ResourceAnimation* resourceAnimationRewarded = nullptr;

  void Inject(const engine::di::Container& container) override;

  void OfflineEarningCheckForDisplay();
  void Open();
  void Close();
  void Collect();
  void CollectBoosted();

  const std::vector<CurrencyAmount>& Reward() const { return currencyAmountsReward; }

 private:
  void CollectFlow(bool doubled);

  FSMManager* fsmManager = nullptr;
  MapManager* mapManager = nullptr;
  IGameAdsManager* gameAdsManager = nullptr;
  BiomeInfoSo* biomeInfoSo = nullptr;
  CurrencyManager* currencyManager = nullptr;
  std::vector<CurrencyAmount> currencyAmountsReward;
  bool waitingForAd = false;
};

}  // namespace pellora
