// The settings popup: the vibration and sound switches and, for players the consent rules concern, the privacy button
// that asks for advertising consent again. While it is open the joystick is off and the game phase is
// PopupSettings; closing it gives both back.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/ui/View.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace pellora {

class FSMManager;
class IGameAdsManager;
class HapticManager;
class SoundManager;

class PopupSettingsView : public View<PopupSettingsView>, public engine::di::Injectable {
 public:
  static constexpr int kOpen = engine::Animator::StringToHash("Open");

  // Authored.
  engine::Toggle* vibrationsToggle = nullptr;
  engine::Toggle* soundToggle = nullptr;  // optional
  engine::Button* privacyPolicyButton = nullptr;
  engine::Button* closeButton = nullptr;  // the popup's close control
  engine::Animator* animator = nullptr;   // optional

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  void Open();
  void Close();

 private:
  void StopListening();

  HapticManager* hapticManager = nullptr;
  SoundManager* soundManager = nullptr;  // none in scenes without sound
  IGameAdsManager* gameAdsManager = nullptr;
  FSMManager* fsmManager = nullptr;
  engine::EventToken toggleToken = 0, privacyToken = 0, closeToken = 0, soundToken = 0;
};

}  // namespace pellora
