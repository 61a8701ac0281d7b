// Appearance animations of world-space and interface elements (buttons, labels, bubbles, panels): each
// animates one property of its own object along an authored curve over an authored duration and can
// call back once when it ends. Play restarts from the start state; Stop freezes where it is and drops the
// callback; Sample(t) applies the state at normalised time t at once (Sample(1): the end state).
#pragma once

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace pellora {

class FXAnim : public engine::Component {
 public:
  using Callback = std::function<void()>;

  void Play(Callback callback = {});
  void Stop();
  bool IsPlaying() const { return sequence_.IsRunning(); }

  virtual void Sample(float normalizedTime) = 0;
  virtual engine::Sequence AnimateSequence(Callback callback) = 0;

 protected:
  // The shared run: each frame, while elapsed < duration, apply(curve(elapsed / duration)) and add the
  // frame's scaled delta; then `finish()` puts the end value, and the callback runs once.
  static engine::Sequence Run(FXAnim* self, float duration, const engine::AnimationCurve* curve, bool clamp01,
                              std::function<void(float)> apply, std::function<void()> finish, Callback callback);

 private:
  engine::SequenceHandle sequence_;
};

// The curve value at t, clamped to 0..1 when asked.
float EvaluateCurve(const engine::AnimationCurve& curve, float t, bool clamp01);

}  // namespace pellora
