/*
 * Checks the building blocks for generated sounds by measuring what they produce. Noise, filters,
 * envelopes and loop making fill or change the samples of a clip, and MeasureLevels reduces the
 * result to figures such as peak, rms and loop seam. That measuring is itself checked on a ramp
 * with known answers. The WAV writer is checked by reading the file's bytes back.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/ClipLevels.h"
#include "engine/audio/WavFile.h"
#include "support/TempDir.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::MeasureLevels;
namespace synth = engine::audio::synth;

// The same seed gives the same samples, so what is measured on such a clip doesn't change from run
// to run.
AudioClip Noise(double seconds, std::uint32_t seed) {
  AudioClip clip;
  synth::Noise noise(seed);
  clip.samples.resize(clip.FramesFor(seconds));
  for (float& s : clip.samples) s = 0.5f * noise.Next();
  return clip;
}

TEST(Synth, NoiseIsRepeatableAndWithinFullScale) {
  const AudioClip a = Noise(0.5, 7), b = Noise(0.5, 7), c = Noise(0.5, 8);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  const auto levels = MeasureLevels(a);
  EXPECT_LE(levels.peak, 0.5f);
  EXPECT_GT(levels.rms, 0.2f) << "uniform noise at half scale has an rms near 0.29";
}

TEST(Synth, ALoopMadeSeamlessWrapsWithoutAJump) {
  AudioClip clip = Noise(2.0, 3);
  synth::LowPass low;
  // Filtering makes neighbouring samples differ little. In raw noise the steps are so large that a
  // jump at the wrap would go unnoticed.
  low.SetCutoff(400, clip.sampleRate);
  for (float& s : clip.samples) s = low.Process(s);
  const std::size_t before = clip.samples.size();
  // Measured before the loop is made, so the limit comes from the untouched sound.
  const float typicalStep = MeasureLevels(clip).largestStep;
  synth::MakeSeamlessLoop(clip, 0.25f);
  // The loop is shortened by the length of the overlap: 2 s becomes 1.75 s.
  EXPECT_EQ(clip.samples.size(), before - clip.FramesFor(0.25));
  EXPECT_LE(MeasureLevels(clip).loopSeam, typicalStep) << "the wrap is no larger than a step inside the sound";
}

TEST(Synth, EnvelopesStartAtZeroAndFadesEndAtZero) {
  EXPECT_FLOAT_EQ(synth::AttackDecay(0, 0.01f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(synth::AttackDecay(0.01f, 0.01f, 0.1f), 1.0f);
  // After the attack of 0.01 s the level falls exponentially: 0.1 s later, one decay time, it is
  // at 1/e, about 0.37.
  EXPECT_NEAR(synth::AttackDecay(0.11f, 0.01f, 0.1f), std::exp(-1.0f), 1e-5f);
  AudioClip clip = Noise(0.3, 5);
  synth::FadeOutTail(clip, 0.05f);
  EXPECT_LT(MeasureLevels(clip).endLevel, 0.01f);
  synth::Normalize(clip, 0.4f);
  EXPECT_NEAR(MeasureLevels(clip).peak, 0.4f, 1e-6f);
}

// Sends a sine of amplitude 1 through the filter, so the peak that comes out is the gain at that
// frequency.
TEST(Synth, ABandPassKeepsItsCentreAndDampsTheRest) {
  auto through = [](float hz) {
    synth::BandPass band;
    band.Set(1000, 4, 44100);
    float peak = 0;
    for (int i = 0; i < 44100; ++i) {
      const float y = band.Process(std::sin(2 * synth::kPi * hz * static_cast<float>(i) / 44100));
      // Skips the first half second, in which the filter is still settling, and takes the peak
      // from the rest only.
      if (i > 22050) peak = std::max(peak, std::fabs(y));
    }
    return peak;
  };
  EXPECT_NEAR(through(1000), 1.0f, 0.05f);
  EXPECT_LT(through(150), 0.1f);
  EXPECT_LT(through(8000), 0.1f);
}

TEST(ClipLevels, TellClippingAttackAndEnds) {
  AudioClip clip;
  clip.samples = std::vector<float>(441, 0.0f);
  // 0 / 220 - 1 is -1 and 440 / 220 - 1 is 1, so just the two ends reach full scale and count as
  // clipped. The wrap from 1 back to -1 is the seam of 2, and the attack is 0 because the first
  // sample is already at the peak.
  for (std::size_t i = 0; i < 441; ++i) clip.samples[i] = static_cast<float>(i) / 220.0f - 1.0f;  // -1 .. 1
  const auto levels = MeasureLevels(clip);
  EXPECT_EQ(levels.clipped, 2u);
  EXPECT_NEAR(levels.startLevel, 1.0f, 1e-6f);
  EXPECT_DOUBLE_EQ(levels.attackSeconds, 0.0);
  EXPECT_NEAR(levels.loopSeam, 2.0f, 1e-5f);
  // An empty clip has no samples to measure and must give 0.
  EXPECT_EQ(MeasureLevels(AudioClip{}).peak, 0.0f);
}

TEST(WavFile, WritesA16BitMonoFileOfTheClip) {
  testing_support::TempDir dir;
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0.0f, 0.5f, -0.5f, 1.5f};
  std::string error;
  ASSERT_TRUE(engine::audio::WriteWav(dir.File("a.wav"), clip, error)) << error;
  const std::string bytes = dir.Read("a.wav");
  // A 44-byte header plus four samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // Puts the low byte first, as WAV stores it. The casts to unsigned char keep bytes of 0x80 and
  // above from being sign-extended into the high half.
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
  };
  EXPECT_EQ(u16(22), 1);   // one channel
  EXPECT_EQ(u16(34), 16);  // bits per sample
  // Samples begin at byte 44, so 46 is the second one, 0.5, and 50 is the fourth, 1.5.
  EXPECT_EQ(static_cast<std::int16_t>(u16(46)), 16384);
  EXPECT_EQ(static_cast<std::int16_t>(u16(48)), -16384);
  EXPECT_EQ(static_cast<std::int16_t>(u16(50)), 32767) << "beyond full scale is clamped";
  // The directory doesn't exist, so writing fails with false and a reason in error; no exception
  // is expected.
  EXPECT_FALSE(engine::audio::WriteWav(dir.File("missing/a.wav"), clip, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
