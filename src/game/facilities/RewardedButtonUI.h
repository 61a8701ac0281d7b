// The small world-space button that offers a reward for watching an ad at a facility: it shows the
// reward (amount and the currency's icon), a look for "an ad is ready" and one for "not yet", and raises
// OnClick with its reward; its owner asks the ads service for the ad. It starts hidden.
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

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Configure(const CurrencyAmount& reward);
  void Show();
  void Hide();
  void SetAvailable(bool available);

  const CurrencyAmount& Reward() const { return reward; }
  bool IsShown() const { return shown; }
  bool IsAvailable() const { return available; }

  engine::Event<const CurrencyAmount&> OnClick;

 private:
  CurrencyAmount reward;
  engine::EventToken clickToken = 0;
  bool shown = false;
  bool available = false;
};

}  // namespace pellora
