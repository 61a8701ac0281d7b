// One owned skin in the skin drawer: its picture on a button that wears the skin. The slot of the worn
// skin swells and shows the skin's selected picture.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pellora {

class PlayerSkin;
class PlayerSkinManager;
class PopupSkinView;

class ButtonSkinSlot : public engine::Component {
 public:
  static constexpr float kFocusScale = 1.3f;
  static constexpr float kFocusSeconds = 0.25f;

  // Authored.
  engine::Button* button = nullptr;
  engine::Image* pictoImg = nullptr;

  // The skin and its manager outlive the slot (the character's own list).
  void SetUp(const std::string& skinId, PlayerSkinManager& manager, PopupSkinView& popup);
  void OnDestroy() override;

  const std::string& SkinId() const { return skinId; }
  bool IsFocused() const { return focused; }

  void Focus();
  void Unfocus();

 private:
  void Select();

  std::string skinId;
  PlayerSkinManager* manager = nullptr;
  PopupSkinView* popup = nullptr;
  engine::EventToken clickToken = 0;
  engine::EventToken switchToken = 0;
  bool focused = false;
};

}  // namespace pellora
