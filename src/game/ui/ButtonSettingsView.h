// The settings button in the upper-right corner: shown in free play, hidden while a popup covers the game;
// a press opens the settings popup, and the button takes no press while the popup is up.
#pragma once

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/app/GamePhase.h"
#include "game/ui/View.h"

namespace engine {
class Button;
}

namespace pellora {

class FSMManager;
class PopupSettingsView;

class ButtonSettingsView : public View<ButtonSettingsView>, public engine::di::Injectable {
 public:
  // Authored.
  engine::Button* buttonSettings = nullptr;
  PopupSettingsView* popupSettingsView = nullptr;  // found in the scene when not set

  void Inject(const engine::di::Container& container) override;
  void Start() override;
  void OnDestroy() override;

  void OnPressed();

 private:
  FSMManager* fsmManager = nullptr;
  engine::EventToken phaseToken = 0, clickToken = 0, hideToken = 0;
};

}  // namespace pellora
