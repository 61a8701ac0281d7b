/*
 * Drives one sequence per component: Play asks the variant for its sequence, and the variants
 * build theirs on the shared Run.
 */
#include "game/fx/FXAnim.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace pellora {

float EvaluateCurve(const engine::AnimationCurve& curve, float t, bool clamp01) {
  float c = curve.Evaluate(t);
  return clamp01 ? std::clamp(c, 0.0f, 1.0f) : c;
}

void FXAnim::Play(Callback callback) {
  // Stopped before AnimateSequence is called, because a variant may overwrite members there that
  // the old run still reads.
  sequence_.Stop();
  sequence_ = StartSequence(AnimateSequence(std::move(callback)));
}

void FXAnim::Stop() { sequence_.Stop(); }

// The curve is held by pointer and read every frame, so it must outlive the run.
engine::Sequence FXAnim::Run(FXAnim* self, float duration, const engine::AnimationCurve* curve, bool clamp01,
                             std::function<void(float)> apply, std::function<void()> finish,
                             Callback callback) {
  (void)self;
  float elapsed = 0;
  while (elapsed < duration) {
    apply(EvaluateCurve(*curve, elapsed / duration, clamp01));
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  finish();
  if (callback) callback();
}

}  // namespace pellora
