// Makes every sound of the game in code, at start-up: nothing is downloaded or shipped as audio. Effects
// are short and start softly (a few milliseconds of raised-cosine attack), end in silence and peak well
// below full scale; ambient loops wrap without a seam. The same call gives the same samples every time.
// `soundgen` writes them all as WAV files with their levels, to listen to and to check.
#pragma once

#include "engine/audio/AudioClip.h"
#include "game/sound/SoundEffect.h"

namespace pellora {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr double kAmbienceSeconds = 12;  // one turn of an ambient loop
  static constexpr float kEffectPeak = 0.6f;       // effects peak at most here before their gain
  static constexpr float kAmbiencePeak = 0.5f;

  static engine::audio::AudioClip MakeEffect(SoundEffect effect);
  static engine::audio::AudioClip MakeAmbience(Ambience ambience);
};

}  // namespace pellora
