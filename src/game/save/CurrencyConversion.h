// One step of a resource converter: what it takes, what it gives back, and how long it takes.
#pragma once

#include "game/save/CurrencyAmount.h"

namespace pellora {

class CurrencyConversion {
 public:
  const CurrencyAmount& Input() const { return input; }
  const CurrencyAmount& Output() const { return output; }
  float DelayInSeconds() const { return delayInSeconds; }

  // Authored.
  CurrencyAmount input;
  CurrencyAmount output;
  float delayInSeconds = 0;
};

}  // namespace pellora
