/*
 * Plays clips through an AudioOutput onto a recording device and checks which voices sound, how
 * loud they are and when they end. A program uploads a clip to get a buffer, plays the buffer to
 * get a voice, and then stops or fades that voice; 0 stands for failure at each step. Time passes
 * only through the runtime's Advance, so the tests need no sound card. The last test renders what
 * was played into samples and looks at the mix itself.
 */
#include "engine/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Runtime.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioOutput;
using engine::audio::RecordingAudioDevice;

// A constant level is enough here, because these tests depend on the clip's length and not on its
// sound.
AudioClip Tone(double seconds) {
  AudioClip clip;
  clip.samples.assign(clip.FramesFor(seconds), 0.25f);
  return clip;
}

// The audio system owns the device; the raw pointer only looks into it and is valid while that
// device stays set. The runtime is declared first because the audio reference is taken from it.
struct Output {
  engine::Runtime runtime;
  AudioOutput& audio = runtime.System<AudioOutput>();
  RecordingAudioDevice* device = nullptr;

  explicit Output(std::size_t voices = 32) {
    auto recording = std::make_unique<RecordingAudioDevice>(voices);
    // Taken before the move below, which leaves the unique_ptr empty.
    device = recording.get();
    audio.SetDevice(std::move(recording));
  }
};

TEST(AudioOutput, IsSilentUntilAProgramGivesItADevice) {
  engine::Runtime runtime;
  AudioOutput& audio = runtime.System<AudioOutput>();
  EXPECT_FALSE(audio.IsAudible());
  EXPECT_EQ(audio.Upload(Tone(0.1)), 0u);
  EXPECT_EQ(audio.Play(1, {}), 0u);
  audio.SetDevice(nullptr);  // a device that failed to open keeps the silent one
  EXPECT_FALSE(audio.IsAudible());
}

TEST(AudioOutput, VoicesEndAfterTheirClipAtTheirPitch) {
  Output o;
  const auto buffer = o.audio.Upload(Tone(0.5));
  ASSERT_NE(buffer, 0u);
  const auto normal = o.audio.Play(buffer, {.gain = 0.5f});
  const auto fast = o.audio.Play(buffer, {.gain = 0.5f, .pitch = 2.0f});
  const auto loop = o.audio.Play(buffer, {.gain = 0.5f, .loop = true});
  // At pitch 2 the 0.5 s clip lasts 0.25 s and is over by now, while the normal one ends between
  // this check and the next at 0.6 s.
  o.runtime.Advance(0.3);
  EXPECT_TRUE(o.audio.IsPlaying(normal));
  EXPECT_FALSE(o.audio.IsPlaying(fast)) << "twice the pitch, half the length";
  o.runtime.Advance(0.3);
  EXPECT_FALSE(o.audio.IsPlaying(normal));
  EXPECT_TRUE(o.audio.IsPlaying(loop));
  o.audio.Stop(loop);
  EXPECT_FALSE(o.audio.IsPlaying(loop));
}

TEST(AudioOutput, DropsASoundWhenEveryVoiceIsBusy) {
  Output o(2);
  const auto buffer = o.audio.Upload(Tone(1));
  EXPECT_NE(o.audio.Play(buffer, {}), 0u);
  EXPECT_NE(o.audio.Play(buffer, {}), 0u);
  // With both voices taken the new sound is refused with 0; no playing voice is cut off for it.
  EXPECT_EQ(o.audio.Play(buffer, {}), 0u);
  o.runtime.Advance(1.1);
  EXPECT_NE(o.audio.Play(buffer, {}), 0u) << "a voice that ended is free again";
}

TEST(AudioOutput, FadesOnUnscaledTimeAndStopsAtTheEndWhenAsked) {
  Output o;
  const auto buffer = o.audio.Upload(Tone(1));
  // Both voices loop, so the 1 s clip can't end by itself during the 1.1 s of fading. When a voice
  // stops, the fade has done it.
  const auto up = o.audio.Play(buffer, {.gain = 0, .loop = true});
  const auto down = o.audio.Play(buffer, {.gain = 0.8f, .loop = true});
  o.audio.FadeTo(up, 0.6f, 1.0f);
  o.audio.FadeTo(down, 0, 1.0f, true);
  engine::Time::SetTimeScale(0);  // a paused game still fades
  // Halfway: 0 to 0.6 gives 0.3, and 0.8 to 0 gives 0.4.
  o.runtime.Advance(0.5);
  EXPECT_NEAR(o.device->FindVoice(up)->gain, 0.3f, 0.03f);
  EXPECT_NEAR(o.device->FindVoice(down)->gain, 0.4f, 0.03f);
  EXPECT_TRUE(o.audio.IsPlaying(down));
  o.runtime.Advance(0.6);
  // The time scale is static and no fixture resets it here, so it is put back by hand.
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(o.device->FindVoice(up)->gain, 0.6f);
  EXPECT_TRUE(o.audio.IsPlaying(up));
  EXPECT_FALSE(o.audio.IsPlaying(down));

  // A new fade starts from where the last one is.
  o.audio.FadeTo(up, 0.2f, 0.4f);
  // Replaces the fade just begun before any time has passed, so it runs from 0.6 to 0 and stands
  // at 0.3 after half of its 0.4 s.
  o.audio.FadeTo(up, 0.0f, 0.4f);
  o.runtime.Advance(0.2);
  EXPECT_NEAR(o.device->FindVoice(up)->gain, 0.3f, 0.03f);
}

TEST(AudioOutput, MutesWithAShortFadeAndComesBack) {
  Output o;
  o.audio.SetMuted(true);
  EXPECT_FLOAT_EQ(o.device->ListenerGain(), 1.0f) << "no step at once";
  o.runtime.Advance(AudioOutput::kMuteFadeSeconds / 2);
  EXPECT_GT(o.device->ListenerGain(), 0.0f);
  EXPECT_LT(o.device->ListenerGain(), 1.0f);
  o.runtime.Advance(AudioOutput::kMuteFadeSeconds);
  EXPECT_FLOAT_EQ(o.device->ListenerGain(), 0.0f);
  o.audio.SetMuted(false);
  // One and a half fade lengths leave room for the fade to finish whatever the frame steps are.
  o.runtime.Advance(AudioOutput::kMuteFadeSeconds * 1.5);
  EXPECT_FLOAT_EQ(o.device->ListenerGain(), 1.0f);
}

}  // namespace

namespace {

TEST(RecordingAudioDevice, RendersWhatWasPlayedAtItsTimePitchAndGain) {
  Output o;
  AudioClip clip;
  // At 1000 samples a second, for the clip and the render below alike, an index into the mix is a
  // time in milliseconds.
  clip.sampleRate = 1000;
  clip.samples.assign(100, 0.5f);  // 0.1 s
  const auto buffer = o.audio.Upload(clip);
  // Render takes times on the unscaled clock, so the start is read right before the first Play to
  // make index 0 the first sound.
  const double start = engine::Time::UnscaledTime();
  o.audio.Play(buffer, {.gain = 1});
  o.runtime.Advance(0.05);
  o.audio.Play(buffer, {.gain = 0.5f, .pitch = 2});  // 0.05 s at half the level
  o.runtime.Advance(0.2);
  o.audio.SetMuted(true);
  o.runtime.Advance(0.5);
  o.audio.Play(buffer, {.gain = 1});  // muted: not heard
  o.runtime.Advance(0.2);
  const AudioClip mix = o.device->Render(start, engine::Time::UnscaledTime(), 1000);
  ASSERT_GE(mix.samples.size(), 900u);
  // At 20 ms the first sound plays alone at 0.5. At 75 ms the second adds 0.5 * 0.5, giving 0.75.
  // By 150 ms both have ended.
  EXPECT_NEAR(mix.samples[20], 0.5f, 1e-4f);
  EXPECT_NEAR(mix.samples[75], 0.75f, 1e-4f);
  EXPECT_NEAR(mix.samples[150], 0.0f, 1e-4f);
  // The mix is about 950 samples long, so this looks near 800 ms, in the middle of the sound
  // played while muted.
  EXPECT_NEAR(mix.samples[mix.samples.size() - 150], 0.0f, 1e-4f);
}

}  // namespace
