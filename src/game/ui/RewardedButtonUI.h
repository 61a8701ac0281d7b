// The world-space button that offers a reward for watching an ad at a facility: it shows the reward
// (abbreviated amount and the currency's curved icon), looks enabled or disabled as a rewarded ad is
// ready or not, and raises OnClick with its reward; its owner then asks GameAdsManager for the ad. It
// starts hidden and shows and hides with its authored animations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/save/CurrencyAmount.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace pellora {

class FXAnim;

class RewardedButtonUI : public engine::Component {
 public:
  // Authored.
  engine::Text* labelAmount = nullptr;
  FXAnim* fxAnimShow = nullptr;
  FXAnim* fxAnimHide = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;
  engine::GameObject* enabledLook = nullptr;
  engine::GameObject* disabledLook = nullptr;
  CurrencyAmount reward;

  engine::Event<CurrencyAmount> OnClick;

  void Awake() override;
  void OnDestroy() override;

  void Configure(const CurrencyAmount& newReward);
  void Show();
  void Hide();
  void SetAvailable(bool available);

  bool IsShown() const { return shown_; }
  bool IsAvailable() const { return available_; }
  // A click as the player's finger gives it (the bot uses it): only while shown.
  void Click();

 private:
  engine::EventToken clickToken_ = 0;
  bool shown_ = false;
  bool available_ = false;
};

}  // namespace pellora
