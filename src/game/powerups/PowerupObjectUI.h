// The small world-space panel above a powerup on the map: the kind's name, the minutes it gives and a
// rewarded-ad button whose look follows whether an ad is ready. Pressing the button asks for one ad only
// (the button is unbound until the attempt ends); the ad's reward raises OnTake. Its pickup opens and
// closes it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace pellora {

class IGameAdsManager;

class PowerupObjectUI : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  engine::Button* buttonRewarded = nullptr;
  engine::GameObject* m_AvailableLook = nullptr;
  engine::GameObject* m_UnavailableLook = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Text* _timerTxt = nullptr;
  engine::Text* _titleTxt = nullptr;

  engine::Event<> OnAdsRequest;
  engine::Event<PowerupType> OnTake;

  void Inject(const engine::di::Container& container) override;

  void Configure(int minutes, PowerupType powerupType);
  void Show();
  void Hide();
  void SetRewardedAvailable(bool isAvailable);
  // The ad button's action; also what a tap on it reaches.
  void OnButtonRewardedClick();

  bool IsOpen() const { return _open; }
  // Whether the ad button shows that an ad is ready (what the player sees on it).
  bool ShowsAvailable() const { return _available; }
  bool IsWaitingForAd() const { return _waitingForAd; }
  PowerupType Kind() const { return _powerupType; }
  static std::string Placement(PowerupType powerupType) { return std::string("powerup_") + PowerupTypeName(powerupType); }


 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BindButton();

  IGameAdsManager* _gameAdsManager = nullptr;
  engine::Animator* _animator = nullptr;
  int _openAnimatorParameterId = 0;
  PowerupType _powerupType = PowerupType::PLAYER_SPEED_UP;
  engine::EventToken _availabilityToken = 0;
  bool _open = false;
  bool _available = false;
  bool _waitingForAd = false;
};

}  // namespace pellora
