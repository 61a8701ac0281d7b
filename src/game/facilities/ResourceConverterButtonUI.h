// One of a converter's world-space conversion buttons ("once" or "everything you can pay"): shows what a
// conversion takes and gives, the price in its missing look when the player cannot pay it, and raises
// OnClick with the conversion it shows. A disabled button is invisible, inert and left out of the layout.
// It starts hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/save/CurrencyConversion.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class LayoutElement;
class Text;
}  // namespace engine

namespace pellora {

class FXAnim;

class ResourceConverterButtonUI : public engine::Component {
 public:
  // Authored.
  engine::Text* labelIn = nullptr;
  engine::Text* labelInMissing = nullptr;
  engine::Text* labelOut = nullptr;
  FXAnim* fxAnimShow = nullptr;
  FXAnim* fxAnimHide = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::LayoutElement* layoutElement = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void Configure(const CurrencyConversion& conversion);
  void Show();
  void Hide();
  void Enable(bool enabled);

  const CurrencyConversion& Conversion() const { return _conversion; }
  bool IsEnabled() const { return enabled; }
  bool IsShown() const { return shown; }

  engine::Event<const CurrencyConversion&> OnClick;

 private:
  CurrencyConversion _conversion;
  engine::EventToken clickToken = 0;
  bool enabled = true;
  bool shown = false;
};

}  // namespace pellora
