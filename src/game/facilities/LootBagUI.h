// The panel over a plain loot bag: an idle price bubble, swapped for the ad panel (price and ad button)
// while the player stands by the bag. The ad button shows whether a rewarded ad is ready.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"

namespace engine {
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace pellora {

class CurrencySOImpl;
class FXAnim;
class IGameAdsManager;

class LootBagUI : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  engine::Canvas* m_Canvas = nullptr;
  engine::Text* m_PriceLabel = nullptr;
  engine::Text* m_PriceLabelWatchAds = nullptr;
  engine::GameObject* m_WatchAds = nullptr;
  FXAnim* m_WatchAdsButtonAnimOn = nullptr;
  FXAnim* m_WatchAdsButtonAnimOff = nullptr;
  engine::GameObject* m_PriceBubble = nullptr;
  FXAnim* m_PriceBubbleButtonAnimOn = nullptr;
  FXAnim* m_PriceBubbleButtonAnimOff = nullptr;
  engine::GameObject* m_ButtonEnable = nullptr;
  engine::GameObject* m_ButtonDisable = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Both price texts: the amount followed by the currency's curved icon.
  void Init(const std::string& priceLabel, const CurrencySOImpl* currency);
  void OnEnter();
  void OnExit();
  void Hide();
  void SetAvailable(bool isAvailable);

  bool IsPriceBubbleShown() const;
  bool IsWatchAdsShown() const { return watchAdsShown; }
  bool IsAvailable() const { return available; }

 private:
  IGameAdsManager* _gameAdsManager = nullptr;
  engine::EventToken availableToken = 0;
  bool watchAdsShown = false;
  bool available = false;
};

}  // namespace pellora
