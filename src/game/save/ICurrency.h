// The contract of one currency: a named amount that can be set, gained and spent, with an event on every
// change. The operations keep their historical order.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/save/EEARNTYPE.h"

namespace pellora {

class ICurrency {
 public:
  virtual ~ICurrency() = default;

  virtual engine::Event<float>& OnValueChanged() = 0;
  virtual const std::string& CurrencyName() const = 0;
  virtual float Value() const = 0;
  virtual void SetCurrency(float value) = 0;
  virtual void GainCurrency(float gain, EEARNTYPE earnType) = 0;
  // Refused (false, nothing changes) when `spend` is more than the value; never clamped.
  virtual bool SpendCurrency(float spend) = 0;
  virtual bool CanSpendCurrency(float spend) const = 0;
  virtual void Reset() = 0;
};

}  // namespace pellora
