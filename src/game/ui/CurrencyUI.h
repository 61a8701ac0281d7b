// A label that shows a currency's amount as a whole number (halves to the even neighbour) and follows its
// changes until it is bound to another currency or destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class ICurrency;

class CurrencyUI : public engine::Component {
 public:
  // Authored; found on the widget's object when not set.
  engine::RectTransform* Rect = nullptr;
  engine::Text* label = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The currency must outlive the widget (currencies are content assets).
  void Bind(ICurrency& currency);
  void Show(float value);

 private:
  void Unbind();

  ICurrency* currency = nullptr;
  engine::EventToken valueToken = 0;
};

}  // namespace pellora
