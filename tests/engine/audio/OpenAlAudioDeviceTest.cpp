#include "engine/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// On a machine with a sound card the device opens and plays (a short, quiet clip); without one (CI, a
// container) it says so in one line and hands back nothing, so the game keeps the silent device.
TEST(OpenAlAudioDevice, OpensTheDefaultDeviceOrSaysWhyInOneLine) {
  engine::LogCapture log;
  const int before = engine::audio::OpenAlAudioDevice::OpenAttempts();
  std::unique_ptr<engine::audio::AudioDevice> device = engine::audio::OpenAlAudioDevice::Open();
  EXPECT_EQ(engine::audio::OpenAlAudioDevice::OpenAttempts(), before + 1);
  ASSERT_EQ(log.Entries().size(), 1u);
  if (device == nullptr) {
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "without sound")) << log.Entries()[0].message;
    return;
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Audio] Playing through"));
  engine::audio::AudioClip clip;
  clip.samples.assign(clip.FramesFor(0.05), 0.0f);
  const auto buffer = device->CreateBuffer(clip);
  ASSERT_NE(buffer, 0u);
  const auto voice = device->Play(buffer, {.gain = 0.1f});
  EXPECT_NE(voice, 0u);
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));
  EXPECT_EQ(device->CreateBuffer(engine::audio::AudioClip{}), 0u);
}

}  // namespace
