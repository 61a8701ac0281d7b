// Small building blocks for sounds made in code: a noise source, filters, envelopes and the finishing
// steps (level, fade-out, seamless loops). Everything is deterministic: the same seed gives the same
// samples, so a sound is the same on every run and every machine.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine::audio::synth {

constexpr float kPi = 3.14159265358979f;

// White noise in [-1, 1] (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed != 0 ? seed : 1) {}
  float Next();
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * (0.5f * (Next() + 1.0f)); }

 private:
  std::uint32_t state_;
};

// A gentle one-pole low-pass (6 dB per octave).
class LowPass {
 public:
  void SetCutoff(float hz, int sampleRate);
  float Process(float x) { return z_ += a_ * (x - z_); }

 private:
  float a_ = 1, z_ = 0;
};

// A one-pole high-pass: what is left after the low-pass of the same cutoff.
class HighPass {
 public:
  void SetCutoff(float hz, int sampleRate) { low_.SetCutoff(hz, sampleRate); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  LowPass low_;
};

// A resonant band-pass (biquad, 0 dB at the centre), retunable per sample for sweeps.
class BandPass {
 public:
  void Set(float centreHz, float q, int sampleRate);
  float Process(float x);

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 to 1 over `attack` seconds along a raised cosine (no corner a speaker would click on), then an
// exponential fall with the time constant `decay`.
float AttackDecay(float t, float attack, float decay);
// A raised-cosine step from 0 at `start` to 1 at `start + length`.
float SmoothStep(float t, float start, float length);

// Scales the clip so that its largest sample is `peak` (a silent clip is left alone).
void Normalize(AudioClip& clip, float peak);
// Fades the last `seconds` to silence along a raised cosine, so that the sound never stops on a step.
void FadeOutTail(AudioClip& clip, float seconds);
// Makes the clip loop without a seam: its last `crossfadeSeconds` are blended into its beginning
// (equal-power) and cut off, so that the end runs on into the start. The clip must be longer than twice
// the crossfade; the result is shorter by the crossfade.
void MakeSeamlessLoop(AudioClip& clip, float crossfadeSeconds);

}  // namespace engine::audio::synth
