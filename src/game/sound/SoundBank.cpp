#include "game/sound/SoundBank.h"

#include <cmath>
#include <initializer_list>

#include "engine/audio/Synth.h"

namespace pellora {

namespace {

using engine::audio::AudioClip;
namespace synth = engine::audio::synth;
constexpr float kTwoPi = 2.0f * synth::kPi;

AudioClip Silence(double seconds) {
  AudioClip clip;
  clip.sampleRate = SoundBank::kSampleRate;
  clip.samples.assign(clip.FramesFor(seconds), 0.0f);
  return clip;
}

float TimeOf(const AudioClip& clip, std::size_t i) { return static_cast<float>(i) / static_cast<float>(clip.sampleRate); }

// A struck bell-like note from `start`: a sine with a few quieter partials, each fading faster than the
// one below it. `partials` are (frequency ratio, level) pairs.
void AddBell(AudioClip& clip, float start, float hz, float level, float attack, float decay,
             std::initializer_list<std::pair<float, float>> partials) {
  const auto first = clip.FramesFor(start);
  for (std::size_t i = first; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i) - start;
    float v = std::sin(kTwoPi * hz * t);
    int k = 2;
    for (const auto& [ratio, partialLevel] : partials) {
      v += partialLevel * std::sin(kTwoPi * hz * ratio * t) * std::exp(-t * static_cast<float>(k) / decay);
      ++k;
    }
    clip.samples[i] += level * v * synth::AttackDecay(t, attack, decay);
  }
}

void Finish(AudioClip& clip, float peak, float tail) {
  synth::Normalize(clip, peak);
  synth::FadeOutTail(clip, tail);
}

AudioClip Chop(double seconds) {
  // A woody knock: a short band of noise over a low thump that drops in pitch.
  AudioClip clip = Silence(seconds);
  synth::Noise noise(11);
  synth::BandPass knock;
  knock.Set(1300, 2.5f, clip.sampleRate);
  synth::LowPass soften;
  soften.SetCutoff(5000, clip.sampleRate);
  float phase = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    const float hz = 120.0f + 110.0f * std::exp(-t / 0.03f);
    phase += kTwoPi * hz / static_cast<float>(clip.sampleRate);
    const float thump = 0.7f * std::sin(phase) * synth::AttackDecay(t, 0.002f, 0.05f);
    const float crack = 2.2f * knock.Process(noise.Next()) * synth::AttackDecay(t, 0.0015f, 0.025f);
    const float body = 0.25f * std::sin(kTwoPi * 620.0f * t) * synth::AttackDecay(t, 0.002f, 0.04f);
    clip.samples[i] = soften.Process(thump + crack + body);
  }
  Finish(clip, 0.55f, 0.04f);
  return clip;
}

AudioClip Land(double seconds) {
  // A small rising bubble.
  AudioClip clip = Silence(seconds);
  float phase = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    const float hz = 520.0f + 380.0f * (1.0f - std::exp(-t / 0.025f));
    phase += kTwoPi * hz / static_cast<float>(clip.sampleRate);
    const float env = synth::AttackDecay(t, 0.004f, 0.035f);
    clip.samples[i] = env * (std::sin(phase) + 0.15f * std::sin(2.0f * phase));
  }
  Finish(clip, 0.4f, 0.03f);
  return clip;
}

AudioClip ZonePortion(double seconds) {
  // A light coin tick.
  AudioClip clip = Silence(seconds);
  AddBell(clip, 0, 1046.5f, 1.0f, 0.003f, 0.03f, {{2.0f, 0.3f}, {3.0f, 0.1f}});
  Finish(clip, 0.35f, 0.03f);
  return clip;
}

AudioClip TileOpen(double seconds) {
  // A rising major arpeggio over a soft whoosh.
  AudioClip clip = Silence(seconds);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int n = 0; n < 4; ++n)
    AddBell(clip, 0.07f * static_cast<float>(n), notes[n], 1.0f - 0.12f * static_cast<float>(n), 0.008f, 0.45f,
            {{2.0f, 0.3f}, {3.0f, 0.08f}});
  synth::Noise noise(23);
  synth::BandPass sweep;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    if (i % 64 == 0) sweep.Set(300.0f + 1700.0f * std::min(1.0f, t / 0.6f), 1.5f, clip.sampleRate);
    const float env = synth::SmoothStep(t, 0, 0.3f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.25f);
    clip.samples[i] += 0.5f * env * sweep.Process(noise.Next());
  }
  Finish(clip, 0.5f, 0.25f);
  return clip;
}

AudioClip Purchase(double seconds) {
  // Two bright bell notes and a pinch of shimmer.
  AudioClip clip = Silence(seconds);
  AddBell(clip, 0, 1318.5f, 0.8f, 0.003f, 0.16f, {{2.4f, 0.25f}, {5.4f, 0.08f}});
  AddBell(clip, 0.08f, 1975.5f, 1.0f, 0.003f, 0.2f, {{2.4f, 0.25f}, {5.4f, 0.08f}});
  synth::Noise noise(31);
  synth::HighPass air;
  air.SetCutoff(6000, clip.sampleRate);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    clip.samples[i] += 0.12f * air.Process(noise.Next()) * synth::AttackDecay(t - 0.08f, 0.004f, 0.05f);
  }
  Finish(clip, 0.5f, 0.12f);
  return clip;
}

AudioClip TrainArrival(double seconds) {
  // A station's two-note chime, high then low.
  AudioClip clip = Silence(seconds);
  AddBell(clip, 0, 783.99f, 1.0f, 0.01f, 0.35f, {{2.0f, 0.2f}, {3.0f, 0.05f}});
  AddBell(clip, 0.32f, 659.25f, 1.0f, 0.01f, 0.4f, {{2.0f, 0.2f}, {3.0f, 0.05f}});
  Finish(clip, 0.5f, 0.2f);
  return clip;
}

AudioClip Powerup(double seconds) {
  // A quick rising run of a pentatonic scale over a rising hum.
  AudioClip clip = Silence(seconds);
  const float notes[] = {1046.5f, 1174.7f, 1318.5f, 1568.0f, 1760.0f, 2093.0f};
  for (int n = 0; n < 6; ++n) AddBell(clip, 0.05f * static_cast<float>(n), notes[n], 0.7f, 0.004f, 0.12f, {{2.0f, 0.2f}});
  float phase = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    const float hz = 400.0f + 800.0f * std::min(1.0f, t / 0.4f);
    phase += kTwoPi * hz / static_cast<float>(clip.sampleRate);
    const float env = synth::SmoothStep(t, 0, 0.15f) * std::exp(-std::max(0.0f, t - 0.15f) / 0.2f);
    clip.samples[i] += 0.25f * env * std::sin(phase);
  }
  Finish(clip, 0.5f, 0.2f);
  return clip;
}

// Wind: noise through two low-passes, swelling in gusts. `cycles` gusts per loop keep the gusts in step
// with the loop's length.
void AddWind(AudioClip& clip, std::uint32_t seed, float cutoff, float level, float cycles, float depth) {
  synth::Noise noise(seed);
  synth::LowPass a, b;
  a.SetCutoff(cutoff, clip.sampleRate);
  b.SetCutoff(cutoff, clip.sampleRate);
  const float turn = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = TimeOf(clip, i);
    const float gust = 1.0f - depth + depth * (0.5f + 0.5f * std::sin(kTwoPi * cycles * t / turn) *
                                                          std::sin(kTwoPi * (cycles + 1) * t / turn + 1.3f));
    clip.samples[i] += level * gust * b.Process(a.Process(noise.Next()));
  }
}

AudioClip Ambient(Ambience ambience) {
  constexpr float kCrossfade = 1.0f;
  AudioClip clip = Silence(SoundBank::kAmbienceSeconds + kCrossfade);
  synth::Noise random(97 + static_cast<std::uint32_t>(ambience));
  switch (ambience) {
    case Ambience::Meadow: {
      AddWind(clip, 41, 450, 6.0f, 2, 0.5f);
      // Birds: short rising chirps in twos and threes, now and then.
      for (float at = 0.8f; at < SoundBank::kAmbienceSeconds; at += random.Range(1.6f, 3.2f)) {
        const int chirps = random.Next() > 0 ? 2 : 3;
        const float base = random.Range(2600, 3600);
        for (int c = 0; c < chirps; ++c) {
          const float start = at + 0.11f * static_cast<float>(c);
          const auto first = clip.FramesFor(start);
          float phase = 0;
          for (std::size_t i = first; i < std::min(clip.samples.size(), first + clip.FramesFor(0.09)); ++i) {
            const float t = TimeOf(clip, i) - start;
            phase += kTwoPi * (base + 6000.0f * t) / static_cast<float>(clip.sampleRate);
            clip.samples[i] += 0.15f * std::sin(phase) * synth::AttackDecay(t, 0.012f, 0.025f);
          }
        }
      }
      break;
    }
    case Ambience::Desert:
      AddWind(clip, 43, 260, 7.0f, 1, 0.6f);
      break;
    case Ambience::Snow: {
      AddWind(clip, 47, 600, 5.0f, 2, 0.4f);
      // A thin whistle: noise through a narrow band that drifts up and down.
      synth::Noise noise(53);
      synth::BandPass whistle;
      const float turn = static_cast<float>(SoundBank::kAmbienceSeconds + kCrossfade);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = TimeOf(clip, i);
        if (i % 64 == 0) whistle.Set(900.0f + 350.0f * std::sin(kTwoPi * 3.0f * t / turn), 12.0f, clip.sampleRate);
        clip.samples[i] += 0.6f * (0.5f + 0.5f * std::sin(kTwoPi * 2.0f * t / turn)) * whistle.Process(noise.Next());
      }
      break;
    }
    case Ambience::Shore: {
      // Waves: a rolling swell of low noise every few seconds over a steady hiss.
      AddWind(clip, 59, 900, 1.5f, 1, 0.2f);
      synth::Noise noise(61);
      synth::LowPass a, b;
      a.SetCutoff(700, clip.sampleRate);
      b.SetCutoff(700, clip.sampleRate);
      constexpr float kWave = 4.0f;  // three waves per turn
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = std::fmod(TimeOf(clip, i), kWave);
        const float swell = synth::SmoothStep(t, 0, 1.6f) * std::exp(-std::max(0.0f, t - 1.6f) / 0.9f);
        clip.samples[i] += 5.0f * (0.15f + swell) * b.Process(a.Process(noise.Next()));
      }
      break;
    }
    case Ambience::Sweets:
      AddWind(clip, 67, 400, 2.0f, 1, 0.3f);
      break;
  }
  synth::MakeSeamlessLoop(clip, kCrossfade);
  if (ambience == Ambience::Sweets) {
    // A soft major-seventh chord whose notes breathe at their own slow rates. Added after the loop is
    // closed, with every note and every breath a whole number of cycles per turn, so that it wraps exactly.
    const float turn = static_cast<float>(SoundBank::kAmbienceSeconds);
    const float notes[] = {261.63f, 329.63f, 392.0f, 493.88f};
    for (int n = 0; n < 4; ++n) {
      const float hz = std::round(notes[n] * turn) / turn;
      const float cycles = static_cast<float>(n + 2);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = TimeOf(clip, i);
        const float breath = 0.5f + 0.5f * std::sin(kTwoPi * cycles * t / turn + static_cast<float>(n));
        // The phase in double precision: in single precision it drifts audibly after a few seconds.
        const double phase = 2.0 * 3.141592653589793 * hz * static_cast<double>(i) / clip.sampleRate;
        clip.samples[i] += 0.05f * breath * static_cast<float>(std::sin(phase) + 0.1 * std::sin(2.0 * phase));
      }
    }
  }
  synth::Normalize(clip, SoundBank::kAmbiencePeak);
  return clip;
}

}  // namespace

engine::audio::AudioClip SoundBank::MakeEffect(SoundEffect effect) {
  const double seconds = RulesOf(effect).seconds;
  switch (effect) {
    case SoundEffect::Chop:
      return Chop(seconds);
    case SoundEffect::Land:
      return Land(seconds);
    case SoundEffect::ZonePortion:
      return ZonePortion(seconds);
    case SoundEffect::TileOpen:
      return TileOpen(seconds);
    case SoundEffect::Purchase:
      return Purchase(seconds);
    case SoundEffect::TrainArrival:
      return TrainArrival(seconds);
    case SoundEffect::Powerup:
      return Powerup(seconds);
  }
  return Land(seconds);
}

engine::audio::AudioClip SoundBank::MakeAmbience(Ambience ambience) { return Ambient(ambience); }

}  // namespace pellora
