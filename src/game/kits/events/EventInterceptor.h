// Adds columns to every event the kit sends, after its own context fields and before the event is built.
#pragma once

#include "game/kits/events/Event.h"

namespace pellora {

class EventInterceptor {
 public:
  virtual ~EventInterceptor() = default;
  virtual void Intercept(Event::Builder& builder) = 0;
};

}  // namespace pellora
