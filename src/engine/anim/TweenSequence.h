// A tween made of tweens, intervals and callbacks laid on one timeline: Append places after everything so
// far, Join at the start of the last placed item, Insert at a time. A sequence is itself a tween (loops,
// ease, id, kill); its items are driven by it and end with it. A tween must be fresh: not started and not
// already in a sequence. Items can only be added before the sequence starts. Callbacks fire as the
// sequence plays forwards (not on a yoyo's way back); Incremental loops replay a sequence like Restart.
#pragma once

#include <functional>

#include "engine/anim/Tween.h"

namespace engine {

class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  TweenSequence& Append(const Tween& tween);
  TweenSequence& Join(const Tween& tween);
  TweenSequence& Insert(float atSeconds, const Tween& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tween;
  friend class TweenManager;
  explicit TweenSequence(detail::TweenRecord& record) : Tween(record) {}
};

}  // namespace engine
