// The panel of a magic loot bag: three offers, each with a free "take" button, and an ad button that
// gives all three. Pressing a take button closes the panel and raises OnTake(index); the ad button asks
// for a rewarded ad ("magic_lootbag"), closes the panel when the ad is over and raises OnTakeAll() when
// it pays. Its animator's "Open" drives the look; the panel object, when authored, is switched with it.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/save/CurrencyAmount.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace pellora {

class IGameAdsManager;

struct MagicLootBagItem {
  engine::Text* amount = nullptr;
  engine::Button* buttonTake = nullptr;
};

class MagicLootBagUI : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr int OpenParameterId = engine::Animator::StringToHash("Open");

  // Authored.
  std::vector<MagicLootBagItem> items;
  engine::Button* buttonRewarded = nullptr;
  std::vector<engine::Text*> buttonRewardedPictos;
  engine::GameObject* buttonRewardedEnable = nullptr;
  engine::GameObject* buttonRewardedDisable = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GameObject* panel = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  void Configure(const std::vector<CurrencyAmount>& currencyAmounts);
  void Show();
  void Hide();
  void SetAvailable(bool available);

  bool IsOpen() const { return open; }
  bool IsRewardRequestRunning() const { return rewardRequestRunning; }

  engine::Event<int> OnTake;
  engine::Event<> OnTakeAll;

 private:
  void OnClickRewarded();

  IGameAdsManager* _gameAdsManager = nullptr;
  engine::Animator* _animator = nullptr;
  std::vector<engine::EventToken> takeTokens;
  engine::EventToken rewardedToken = 0;
  engine::EventToken availableToken = 0;
  bool open = false;
  bool rewardRequestRunning = false;
};

}  // namespace pellora
