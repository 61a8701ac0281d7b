// A feedback attached to a moment of a tile ("unlock"): the tile plays every one of its unlock feedbacks
// when it is opened in play and waits for all of them to end. The tile feedback events of the visual
// feedback module implement it; a feedback without an animation never reports its end.
#pragma once

#include <functional>

#include "game/world/EEventTypeTile.h"

namespace pellora {

class ITileFeedbackEvent {
 public:
  virtual ~ITileFeedbackEvent() = default;
  virtual EEventTypeTile EventType() const = 0;
  virtual void Play(std::function<void()> onEnd) = 0;
};

}  // namespace pellora
