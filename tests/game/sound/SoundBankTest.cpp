/*
 * Judges generated sounds by measurement. Each effect and each ambience is made as a clip,
 * MeasureLevels reduces it to figures such as peak, RMS and largest step, and these are held to
 * limits. The parameterised suites draw their cases from kAllSoundEffects and kAllAmbiences, so an
 * entry added to either list is tested with no change here. A last test compares the ambiences
 * with one another and checks which biome gets which.
 */
#include "game/sound/SoundBank.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipLevels.h"

namespace {

using engine::audio::MeasureLevels;
using pellora::Ambience;
using pellora::SoundBank;
using pellora::SoundEffect;

class EveryEffect : public testing::TestWithParam<SoundEffect> {};

TEST_P(EveryEffect, IsAudibleUnclippedSoftAtBothEndsAndOfItsLength) {
  const SoundEffect effect = GetParam();
  const engine::audio::AudioClip clip = SoundBank::MakeEffect(effect);
  const auto levels = MeasureLevels(clip);
  EXPECT_EQ(clip.sampleRate, SoundBank::kSampleRate);
  // The tolerance is the length of one sample, because a clip holds a whole number of samples and
  // can miss the exact duration by a fraction of one.
  EXPECT_NEAR(levels.seconds, pellora::RulesOf(effect).seconds, 1.0 / clip.sampleRate);
  EXPECT_EQ(levels.clipped, 0u);
  EXPECT_LE(levels.peak, SoundBank::kEffectPeak);
  EXPECT_GE(levels.peak, 0.3f) << "loud enough to hear over the ambience";
  EXPECT_GT(levels.rms, 0.02f) << "not a click in silence";
  // A soft attack: silence at the first sample, half the peak only after a millisecond or more.
  EXPECT_LT(std::abs(clip.samples.front()), 1e-3f);
  EXPECT_GE(levels.attackSeconds, 0.001);
  EXPECT_LT(levels.endLevel, 0.01f) << "ends in silence, without a click";
  EXPECT_LT(levels.largestStep, 0.25f) << "no sample-to-sample jump a speaker clicks on";
  // The samples are compared for exact equality, so any randomness in the generation has to repeat
  // itself from call to call.
  EXPECT_EQ(SoundBank::MakeEffect(effect).samples, clip.samples) << "the same sound every run";
}

// The lambda names each case after its effect, so a failure shows which sound broke instead of an
// index.
INSTANTIATE_TEST_SUITE_P(SoundBank, EveryEffect, testing::ValuesIn(pellora::kAllSoundEffects),
                         [](const testing::TestParamInfo<SoundEffect>& c) { return std::string(pellora::ToString(c.param)); });

class EveryAmbience : public testing::TestWithParam<Ambience> {};

TEST_P(EveryAmbience, IsAQuietLoopThatWrapsWithoutASeam) {
  const engine::audio::AudioClip clip = SoundBank::MakeAmbience(GetParam());
  const auto levels = MeasureLevels(clip);
  EXPECT_NEAR(levels.seconds, SoundBank::kAmbienceSeconds, 1.0 / clip.sampleRate);
  EXPECT_EQ(levels.clipped, 0u);
  // The small allowance covers float rounding when a loop is scaled right up to the peak.
  EXPECT_LE(levels.peak, SoundBank::kAmbiencePeak + 1e-6f);
  EXPECT_GT(levels.rms, 0.03f) << "something to hear";
  EXPECT_LT(levels.rms, 0.25f) << "a bed under the effects, not a roar";
  EXPECT_LT(levels.largestStep, 0.08f) << "smooth: wind and waves, no crackle";
  // The seam is the jump from the last sample back to the first. Comparing it with the clip's own
  // largest step makes the limit follow how rough the loop is.
  EXPECT_LE(levels.loopSeam, levels.largestStep) << "the wrap is no larger than any step inside the loop";
}

INSTANTIATE_TEST_SUITE_P(SoundBank, EveryAmbience, testing::ValuesIn(pellora::kAllAmbiences),
                         [](const testing::TestParamInfo<Ambience>& c) { return std::string(pellora::ToString(c.param)); });

TEST(SoundBank, EachKindOfPlaceSoundsDifferent) {
  for (std::size_t a = 0; a < pellora::kAllAmbiences.size(); ++a) {
    // Starting b at a + 1 visits each unordered pair once and never compares an ambience with
    // itself.
    for (std::size_t b = a + 1; b < pellora::kAllAmbiences.size(); ++b) {
      EXPECT_NE(SoundBank::MakeAmbience(pellora::kAllAmbiences[a]).samples,
                SoundBank::MakeAmbience(pellora::kAllAmbiences[b]).samples);
    }
  }
  EXPECT_EQ(pellora::AmbienceOf(pellora::BiomeType::Forest), Ambience::Meadow);
  EXPECT_EQ(pellora::AmbienceOf(pellora::BiomeType::Sand), Ambience::Desert);
  EXPECT_EQ(pellora::AmbienceOf(pellora::BiomeType::Snow), Ambience::Snow);
  EXPECT_EQ(pellora::AmbienceOf(static_cast<pellora::BiomeType>(99)), Ambience::Meadow) << "an unknown biome";
}

}  // namespace
