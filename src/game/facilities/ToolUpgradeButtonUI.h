// The workshop's world-space upgrade button: the level it leads to, the tool's picture and one price
// line per cost, each coloured by whether the player holds that amount. Raises OnClick with the upgrade
// it shows. It starts hidden.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/ToolSO.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace pellora {

class FXAnim;

class ToolUpgradeButtonUI : public engine::Component {
 public:
  // Authored.
  engine::Image* toolImage = nullptr;
  engine::Text* descriptionLabel = nullptr;
  engine::Text* priceLabel = nullptr;
  glm::vec4 availableColor{1, 1, 1, 1};
  glm::vec4 missingColor{1, 0.3f, 0.3f, 1};
  FXAnim* fxAnimShow = nullptr;
  FXAnim* fxAnimHide = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // `level` is the level the upgrade leads to, as the player counts (from 1).
  void Configure(const ToolSO::Upgrade& upgrade, int level);
  void Show();
  void Hide();

  const ToolSO::Upgrade* Upgrade() const { return _upgrade; }
  bool IsShown() const { return shown; }

  // "<color=#RRGGBB>" of a colour, its channels rounded to 0..255.
  static std::string ColorTag(const glm::vec4& color);

  engine::Event<const ToolSO::Upgrade&> OnClick;

 private:
  const ToolSO::Upgrade* _upgrade = nullptr;
  std::string _stringBuilder;
  engine::EventToken clickToken = 0;
  bool shown = false;
};

}  // namespace pellora
