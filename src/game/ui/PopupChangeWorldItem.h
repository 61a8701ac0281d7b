// One world of the world selector: its button and the three looks of its frame (the world the player is
// in, a world they may go to, a world still closed).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace pellora {

class WorldData;

class PopupChangeWorldItem : public engine::Component {
 public:
  // Authored.
  engine::Button* button = nullptr;
  engine::GameObject* selected = nullptr;
  engine::GameObject* enabled = nullptr;
  engine::GameObject* disabled = nullptr;
  WorldData* worldData = nullptr;

  // Shows the selected look when `isSelected`, the enabled one when `isEnabled`, the disabled one
  // otherwise.
  void SetState(bool isSelected, bool isEnabled);
  bool IsSelected() const { return selected_; }
  bool IsEnabled() const { return enabled_; }

 private:
  bool selected_ = false;
  bool enabled_ = false;
};

}  // namespace pellora
