/*
 * Each generator and filter carries its own small state from one sample to the next, so a separate
 * signal needs a separate object. The envelopes are pure functions of time, and the finishing
 * steps rewrite a whole clip in place.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::audio::synth {

float Noise::Next() {
  // Zero would map to itself for ever; the constructor swaps a zero seed for 1, and these steps
  // never turn a nonzero state into zero.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void LowPass::SetCutoff(float hz, int sampleRate) {
  // The share of the old output kept per sample: 1000 Hz at 44100 Hz gives about 0.867, so a_ is
  // about 0.133.
  const float x = std::exp(-2.0f * kPi * std::max(hz, 1.0f) / static_cast<float>(sampleRate));
  a_ = 1.0f - x;
}

void BandPass::Set(float centreHz, float q, int sampleRate) {
  // Holding the centre below half the sample rate keeps a sweep from folding over.
  const float w = 2.0f * kPi * std::clamp(centreHz, 10.0f, 0.45f * static_cast<float>(sampleRate)) /
                  static_cast<float>(sampleRate);
  const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
  const float a0 = 1.0f + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2.0f * std::cos(w) / a0;
  a2_ = (1.0f - alpha) / a0;
}

float BandPass::Process(float x) {
  // The x1_ coefficient of this filter is zero, so x1_ only serves to become x2_.
  const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  // An attack of 0 never gets here, so there is no division by zero.
  if (t < attack) return 0.5f - 0.5f * std::cos(kPi * t / attack);
  return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

float SmoothStep(float t, float start, float length) {
  if (t <= start) return 0;
  if (t >= start + length) return 1;
  return 0.5f - 0.5f * std::cos(kPi * (t - start) / length);
}

void Normalize(AudioClip& clip, float peak) {
  float largest = 0;
  for (float s : clip.samples) largest = std::max(largest, std::fabs(s));
  if (largest <= 1e-9f) return;
  const float scale = peak / largest;
  for (float& s : clip.samples) s *= scale;
}

void FadeOutTail(AudioClip& clip, float seconds) {
  const std::size_t n = std::min(clip.FramesFor(seconds), clip.samples.size());
  if (n == 0) return;
  const std::size_t first = clip.samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // u reaches 1 on the last sample, which brings the factor down to 0 there.
    const float u = static_cast<float>(i + 1) / static_cast<float>(n);
    clip.samples[first + i] *= 0.5f + 0.5f * std::cos(kPi * u);
  }
}

void MakeSeamlessLoop(AudioClip& clip, float crossfadeSeconds) {
  const std::size_t n = clip.FramesFor(crossfadeSeconds);
  if (n == 0 || clip.samples.size() <= 2 * n) return;
  const std::size_t length = clip.samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // Equal power: the two parts are unrelated noise-like signals, so their powers add.
    const float in = std::sin(0.5f * kPi * u);
    const float out = std::cos(0.5f * kPi * u);
    // With 1000 samples and n = 100, sample 0 becomes almost wholly old sample 900, which followed
    // 899, the new last one.
    clip.samples[i] = clip.samples[i] * in + clip.samples[length + i] * out;
  }
  clip.samples.resize(length);
}

}  // namespace engine::audio::synth
