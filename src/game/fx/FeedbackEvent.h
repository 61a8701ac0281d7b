// Plays the appearance animation attached to a named moment of a resource ("hit") or a tile
// ("unlock"), so that the resource or tile need not know which animation it is.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/fx/FXAnim.h"

namespace pellora {

enum class EEventTypeResource : std::int32_t { OnHit = 0 };
enum class EEventTypeTile : std::int32_t { OnUnlock = 0 };

class FeedbackEvent : public engine::Component {
 public:
  FXAnim* m_Feedbacks = nullptr;  // when not set, the FXAnim of this object, looked up on first play

  // Plays the animation with the callback; does nothing (the callback included) without an animation.
  virtual void Play(FXAnim::Callback callback = {});

 private:
  bool lookedUp_ = false;
};

class FeedbackEventResource : public FeedbackEvent {
 public:
  EEventTypeResource m_EventType = EEventTypeResource::OnHit;
};

class FeedbackEventTile : public FeedbackEvent {
 public:
  EEventTypeTile m_EventType = EEventTypeTile::OnUnlock;
};

}  // namespace pellora
