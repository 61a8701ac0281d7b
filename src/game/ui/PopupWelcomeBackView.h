// The greeting of a returning player, checked once the loading screen has gone: after at least
// `welcomBackCooldownInHour` hours away (with powerups unlocked) it offers a free powerup of a random
// kind for `powerupBaseDuration` minutes, or `boostDurationMultiplier` times as long after a rewarded ad;
// otherwise the offline-earnings check runs. While it is open the game is in the phase PopupModal and
// the joystick is off. The time away only decides whether it opens, never how much it gives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupType.h"
#include "game/ui/View.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pellora {

class FSMManager;
class GameDataManager;
class IGameAdsManager;
class PowerupManager;

class PopupWelcomeBackView : public View<PopupWelcomeBackView>, public engine::di::Injectable {
 public:
  // Authored.
  engine::Text* powerupTypeText = nullptr;
  engine::Text* powerupDurationText = nullptr;
  engine::Text* multiplierText = nullptr;
  engine::Image* powerupIcon = nullptr;
  engine::Transform* halo = nullptr;
  engine::Transform* powerupCard = nullptr;
  engine::Button* buttonGet = nullptr;
  engine::Button* buttonGetBoost = nullptr;
  engine::Text* buttonGetLabel = nullptr;
  std::vector<std::string> powerupSprite;  // sprite names, indexed by powerup kind
  int powerupBaseDuration = 1;
  int boostDurationMultiplier = 3;
  float welcomBackCooldownInHour = 3.0f;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  // Once per load of the game scene, when the loading screen has gone.
  void WelcomeBackPanelInit();
  void Open();
  void Close();
  void Take();
  void TakeBoosted();

  PowerupType OfferedType() const { return powerupType; }

 private:
  GameDataManager* gameDataManager = nullptr;
  FSMManager* fsmManager = nullptr;
  PowerupManager* powerupManager = nullptr;
  IGameAdsManager* gameAdsManager = nullptr;
  PowerupType powerupType = PowerupType::PLAYER_SPEED_UP;
  engine::EventToken loadingToken = 0;
  bool waitingForAd = false;
};

}  // namespace pellora
