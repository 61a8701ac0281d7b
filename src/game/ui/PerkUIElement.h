// One row of the station popup: an upgrade's effect ("+1", "+25%" or "MAX"), its price in the player's
// currencies (green when held, red when not), a gauge of the levels reached, and a buy button, or a free
// button that buys it for watching a rewarded ad. The buy button twitches now and then while it can buy.
#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/transport/TransportEnums.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace pellora {

class IGameAdsManager;
class IHapticManager;
class Upgrade;

class PerkUIElement : public engine::Component, public engine::di::Injectable {
 public:
  using BuyCallback = std::function<void(EUpgradeCircuit, bool)>;
  static constexpr const char* RewardedPlacement = "train_upgrade";

  // Authored.
  engine::Text* upgradeDescription = nullptr;
  engine::Image* completionGauge = nullptr;  // a filled image
  engine::Text* priceLabel = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Button* freeButton = nullptr;
  engine::Text* buyButtonText = nullptr;
  glm::vec4 availableColor{0.3f, 0.85f, 0.35f, 1};
  glm::vec4 missingColor{0.95f, 0.3f, 0.25f, 1};
  glm::vec4 buyButtonEnabled{0.32f, 0.78f, 0.36f, 1};   // the button's colour when it can buy
  glm::vec4 buyButtonDisabled{0.6f, 0.6f, 0.6f, 1};
  float buttonAnimationDelay = 5.0f;
  engine::Animator* buyButtonAnimator = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Set(const Upgrade& upgradeData, BuyCallback callback, bool freeRV, bool animateGauges);
  void OnBuy();
  void OnFreeBuy();

  EUpgradeCircuit UpgradeType() const { return upgradeType; }
  bool ButtonOn() const { return buttonOn; }
  float GaugeTarget() const { return completionGaugeValue; }

 private:
  void SetGauge(float target, bool animate);

  IGameAdsManager* gameAdsManager = nullptr;
  IHapticManager* hapticManager = nullptr;
  BuyCallback buyCallback;
  EUpgradeCircuit upgradeType = EUpgradeCircuit::WAGONS;
  bool buttonOn = false;
  double timeStep = 0;
  float completionGaugeValue = 0;
  std::string text;
  engine::EventToken buyToken = 0;
  engine::EventToken freeToken = 0;
};

}  // namespace pellora
