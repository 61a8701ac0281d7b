// The button that opens the skin drawer: shown in free play once the player has two skins or more, hidden
// while a popup covers the game.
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
class PlayerSkinManager;

class ButtonSkinView : public View<ButtonSkinView>, public engine::di::Injectable {
 public:
  static constexpr int kSkinsToShow = 2;

  // Authored.
  engine::Button* buttonSkin = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Start() override;
  void OnDestroy() override;

  void Refresh();

 private:
  bool EnoughSkins() const;
  void ShowOnce();

  FSMManager* fsmManager = nullptr;
  PlayerSkinManager* skinManager = nullptr;
  engine::EventToken phaseToken = 0, clickToken = 0, ownedToken = 0;
};

}  // namespace pellora
