// The game's sounds as a player hears them: the bot's first minutes played through a recording device
// (what a sound card would have been asked to play), and the headless runs, which must open no device and
// make no sound at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "GameSession.h"
#include "HeadlessRunner.h"
#include "Options.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipLevels.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "game/sound/SoundManager.h"
#include "support/TempDir.h"

namespace {

using engine::audio::RecordingAudioDevice;
using pellora::SoundEffect;
using pellora::SoundManager;

pellora::app::Options BotOptions() {
  pellora::app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 7;
  options.contentDir = testing_support::SourceDir() + "/content";
  return options;
}

TEST(Sound, TheBotsFirstMinutesSoundAsTheyPlay) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  testing_support::TempDir data;
  pellora::app::GameSession session;
  auto recording = std::make_unique<RecordingAudioDevice>();
  RecordingAudioDevice& device = *recording;
  session.runtime().System<engine::audio::AudioOutput>().SetDevice(std::move(recording));
  std::string error;
  ASSERT_TRUE(session.Start(BotOptions(), error)) << error;
  const double dt = session.runtime().FrameDuration();
  std::size_t mostAtOnce = 0;
  for (double t = 0; t < 120; t += dt) {
    ASSERT_TRUE(session.Frame(dt, error)) << error;
    mostAtOnce = std::max(mostAtOnce, device.PlayingCount());
  }
  ASSERT_NE(session.gameContainer(), nullptr);
  const SoundManager& sounds = session.gameContainer()->Resolve<SoundManager>();
  ASSERT_TRUE(sounds.IsActive());

  auto started = [&](SoundEffect effect) {
    const auto buffer = sounds.EffectBuffer(effect);
    return std::count_if(device.Voices().begin(), device.Voices().end(),
                         [buffer](const RecordingAudioDevice::Voice& v) { return v.buffer == buffer; });
  };
  // Harvesting, the icons reaching the character, paying a zone and the tile it opens are all heard.
  EXPECT_GT(started(SoundEffect::Chop), 10);
  EXPECT_GT(started(SoundEffect::Land), 10);
  EXPECT_GT(started(SoundEffect::ZonePortion), 5);
  EXPECT_GE(started(SoundEffect::TileOpen), 1);
  EXPECT_LT(started(SoundEffect::Land), session.recorder().hits() * 6) << "far fewer sounds than icons";
  // The first world's meadow is under it all, and never more than a handful of sounds at once.
  EXPECT_EQ(sounds.CurrentAmbience(), pellora::Ambience::Meadow);
  EXPECT_LE(mostAtOnce, 8u);

  // What a sound card would have put out: never clipping, the effects standing out of a quiet bed.
  // PELLORA_SOUND_MIX=FILE.wav keeps it to listen to.
  const engine::audio::AudioClip mix = device.Render(0, engine::Time::UnscaledTime());
  const engine::audio::ClipLevels levels = engine::audio::MeasureLevels(mix);
  EXPECT_EQ(levels.clipped, 0u);
  EXPECT_LT(levels.peak, 0.9f);
  EXPECT_GT(levels.rms, 0.01f);
  if (const char* path = std::getenv("PELLORA_SOUND_MIX")) {
    EXPECT_TRUE(engine::audio::WriteWav(path, mix, error)) << error;
  }
  session.Quit();
}

TEST(Sound, TheSwitchPressedInTheSettingsPopupKeepsTheNextRunSilent) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  testing_support::TempDir dir(false);
  // The gear in the upper-right corner, then the Sound switch below Vibrations.
  dir.Write("press.jsonl",
            "{\"t\": 1.0, \"pointer\": \"down\", \"x\": 1226, \"y\": 54}\n"
            "{\"t\": 1.1, \"pointer\": \"up\", \"x\": 1226, \"y\": 54}\n"
            "{\"t\": 1.6, \"pointer\": \"down\", \"x\": 790, \"y\": 420}\n"
            "{\"t\": 1.7, \"pointer\": \"up\", \"x\": 790, \"y\": 420}\n");
  const std::string data = dir.File("data");
  const play_test::Result r = play_test::RunGame("--headless --seconds 2.5 --data-dir " + data + " --input " + dir.File("press.jsonl"));
  ASSERT_EQ(r.exitCode, 0) << r.out;

  // The next run, with a sound card this time, starts silent and makes nothing.
  engine::platform::DataFolder::SetPersistentDataPath(data);
  engine::platform::Preferences::Reload();
  {
    pellora::app::GameSession session;
    auto recording = std::make_unique<RecordingAudioDevice>();
    RecordingAudioDevice& device = *recording;
    session.runtime().System<engine::audio::AudioOutput>().SetDevice(std::move(recording));
    pellora::app::Options options = BotOptions();
    std::string error;
    ASSERT_TRUE(session.Start(options, error)) << error;
    const double dt = session.runtime().FrameDuration();
    for (double t = 0; t < 20; t += dt) ASSERT_TRUE(session.Frame(dt, error)) << error;
    const SoundManager& sounds = session.gameContainer()->Resolve<SoundManager>();
    EXPECT_TRUE(sounds.IsActive());
    EXPECT_FALSE(sounds.IsSoundOn());
    EXPECT_EQ(sounds.ClipsMade(), 0);
    EXPECT_TRUE(device.Voices().empty());
    EXPECT_GT(session.recorder().hits(), 0) << "the bot played all the same";
    session.Quit();
  }
  engine::platform::DataFolder::SetPersistentDataPath("");
  engine::platform::Preferences::Reload();
}

TEST(Sound, AHeadlessRunOpensNoDeviceAndMakesNoSound) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const int attempts = engine::audio::OpenAlAudioDevice::OpenAttempts();
  {
    testing_support::TempDir data;
    pellora::app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(BotOptions(), error)) << error;
    const double dt = session.runtime().FrameDuration();
    for (double t = 0; t < 10; t += dt) ASSERT_TRUE(session.Frame(dt, error)) << error;
    ASSERT_NE(session.gameContainer(), nullptr);
    const SoundManager& sounds = session.gameContainer()->Resolve<SoundManager>();
    EXPECT_FALSE(sounds.IsActive());
    EXPECT_EQ(sounds.ClipsMade(), 0);
    EXPECT_FALSE(session.runtime().System<engine::audio::AudioOutput>().IsAudible());
    session.Quit();
  }
  // The runner of `pellora --headless` itself.
  testing_support::TempDir data(false);
  std::string error;
  auto options = pellora::app::ParseOptions(
      {"--headless", "--autoplay", "--seconds", "5", "--json", "--data-dir", data.Path(), "--content",
       testing_support::SourceDir() + "/content"},
      error);
  ASSERT_TRUE(options.has_value()) << error;
  std::ostringstream out;
  EXPECT_EQ(pellora::app::RunHeadless(*options, out), 0) << out.str();
  EXPECT_EQ(engine::audio::OpenAlAudioDevice::OpenAttempts(), attempts);
}

}  // namespace
