/*
 * Runs the sound manager against a device that records voices instead of playing them, so tests
 * can ask what was started, at which gain and pitch, and what is still sounding. Sounds builds the
 * runtime, the device and the manager; a test then raises game events or calls the manager, and
 * moves time on with Advance. Intervals, effect endings and fades depend on that time, so the
 * length of each Advance is part of the test. Relaunch swaps the manager while the runtime and
 * device stay, which shows what is kept in the preferences.
 */
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/player/PlayerSkinManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimation.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/HubStation.h"
#include "game/transport/Train.h"
#include "game/unlock/TileUnlockZoneHexa.h"
#include "game/world/TileHexa.h"
#include "support/TempDir.h"

namespace {

using engine::audio::AudioOutput;
using engine::audio::RecordingAudioDevice;
using pellora::SoundEffect;
using pellora::SoundManager;

// A runtime whose output records, with a game object to host the manager's follower and, inactive so that
// none of them wakes, the objects whose events the game raises.
struct Sounds {
  // Members are built in the order written and destroyed in reverse. The directory must therefore
  // stay first, so that it exists before anything uses preferences, and the manager last, so that
  // it goes before the output and objects it was given.
  testing_support::TempDir dir;  // the preferences land here
  engine::Runtime runtime;
  AudioOutput& output = runtime.System<AudioOutput>();
  // Not owned: the output owns the device. It stays null when Sounds is built with audible false,
  // so such a test must not use it or call Started.
  RecordingAudioDevice* device = nullptr;
  engine::Scene& scene = runtime.CreateScene("Game", 1);
  engine::GameObject* host = scene.CreateGameObject("Installer");
  engine::GameObject* props = scene.CreateGameObject("Props", nullptr, false);
  pellora::PowerupManager* powerups = props->AddComponent<pellora::PowerupManager>();
  std::unique_ptr<SoundManager> manager;

  explicit Sounds(bool audible = true, std::size_t voices = 32) {
    // By the time this body runs, dir has been constructed, so the reload does not carry over
    // values from an earlier test.
    engine::platform::Preferences::Reload();
    if (audible) {
      auto recording = std::make_unique<RecordingAudioDevice>(voices);
      // The pointer has to be taken before the move, which leaves the unique_ptr empty.
      device = recording.get();
      output.SetDevice(std::move(recording));
    }
    Relaunch();
  }
  void Relaunch() {
    // The old manager is destroyed before its successor is built, so the two never exist together
    // and one event cannot be heard by both.
    manager.reset();
    engine::platform::Preferences::Reload();  // read from the file again, as a new run does
    manager = std::make_unique<SoundManager>(output, nullptr, powerups, *host);
  }
  // How many voices of the effect have been started.
  int Started(SoundEffect effect) const {
    // Voices are matched by the buffer the current manager holds for the effect. The device's list
    // keeps voices that have ended, so this counts starts, not what is sounding now.
    const auto buffer = manager->EffectBuffer(effect);
    return static_cast<int>(std::count_if(device->Voices().begin(), device->Voices().end(),
                                          [buffer](const RecordingAudioDevice::Voice& v) { return v.buffer == buffer; }));
  }
  template <class T>
  T& Make(const char* name) {
    // The object is created under the inactive props, so its component does not wake and needs no
    // further setup to serve as an event argument.
    return *scene.CreateGameObject(name, props)->AddComponent<T>();
  }
};

TEST(SoundManager, PlaysTheEffectOfEachGameEvent) {
  Sounds s;
  ASSERT_TRUE(s.manager->IsActive());
  // With the sound on, the clips of all effects are made up front; an ambience loop is added only
  // when it is first asked for.
  EXPECT_EQ(s.manager->ClipsMade(), static_cast<int>(pellora::kAllSoundEffects.size()));
  auto& resource = s.Make<pellora::Resource>("Tree");
  auto& zone = s.Make<pellora::TileUnlockZoneHexa>("Zone");
  auto& tile = s.Make<pellora::TileHexa>("Tile");
  auto& workshop = s.Make<pellora::ToolUpgradeFacility>("Workshop");
  auto& circuit = s.Make<pellora::CircuitTrain>("Circuit");
  auto& station = s.Make<pellora::HubStation>("Station");
  auto& train = s.Make<pellora::Train>("Train");

  struct Case {
    SoundEffect effect;
    std::function<void()> raise;
  };
  // Purchase is listed three times because three separate events lead to it: a paid tool upgrade,
  // a circuit upgrade and a newly owned skin.
  const std::vector<Case> cases = {
      {SoundEffect::Chop, [&] { pellora::Resource::OnAnyHitPart.Invoke(resource, pellora::OnHitEvent{0, 1, 3}); }},
      {SoundEffect::Land, [] { pellora::ResourceAnimation::OnAnyIconReachedCharacter.Invoke(); }},
      {SoundEffect::ZonePortion,
       [&] { pellora::UnlockZone::OnAnyZoneProgression.Invoke(zone, pellora::UnlockZoneProgression{1, nullptr, 2, 10}); }},
      {SoundEffect::TileOpen, [&] { pellora::Tile::OnAnyTileActivated.Invoke(tile, false); }},
      {SoundEffect::Purchase, [&] { pellora::ToolUpgradeFacility::OnAnyUpgradePaid.Invoke(workshop, 1); }},
      {SoundEffect::Purchase,
       [&] { pellora::CircuitTrain::OnAnyUpgradeBought.Invoke(circuit, pellora::EUpgradeCircuit::TRAIN_SPEED, 2); }},
      {SoundEffect::Purchase, [] { pellora::PlayerSkinManager::OnSkinOwnedEvent.Invoke(); }},
      {SoundEffect::TrainArrival, [&] { pellora::HubStation::OnAnyTrainArrived.Invoke(station, train); }},
      {SoundEffect::Powerup, [&] { s.powerups->OnPowerupTaken.Invoke(pellora::PowerupType::PLAYER_SPEED_UP, 2); }},
  };
  for (const Case& c : cases) {
    std::vector<int> before;
    // The counts are pushed in list order but read back below by enum value, so kAllSoundEffects
    // must list the effects in enum order starting from 0.
    for (SoundEffect e : pellora::kAllSoundEffects) before.push_back(s.Started(e));
    c.raise();
    for (SoundEffect e : pellora::kAllSoundEffects) {
      const int added = s.Started(e) - before[static_cast<std::size_t>(e)];
      // Every effect is checked, not just the expected one, so an event that also sets off a
      // second sound fails here.
      EXPECT_EQ(added, e == c.effect ? 1 : 0) << pellora::ToString(c.effect) << " raised, " << pellora::ToString(e) << " heard";
    }
    s.runtime.Advance(1.5);  // every effect has ended and may start again
  }

  // Tiles opened while a world is restored make no sound.
  const int opened = s.Started(SoundEffect::TileOpen);
  pellora::Tile::OnAnyTileActivated.Invoke(tile, true);
  EXPECT_EQ(s.Started(SoundEffect::TileOpen), opened);

  // Once the scene has ended nothing more is heard.
  s.runtime.DestroyImmediate(s.host);
  pellora::ResourceAnimation::OnAnyIconReachedCharacter.Invoke();
  EXPECT_FALSE(s.manager->IsActive());
  EXPECT_EQ(s.device->PlayingCount(), 0u);
}

TEST(SoundManager, ABurstOfLandingsIsAShortRunOfAFewAtVariedPitch) {
  Sounds s;
  const auto& rules = pellora::RulesOf(SoundEffect::Land);
  // Twenty icons landing in one frame: one sound.
  for (int i = 0; i < 20; ++i) pellora::ResourceAnimation::OnAnyIconReachedCharacter.Invoke();
  // No time passes inside the loop, so the last nineteen requests fall within the interval that
  // began with the first.
  EXPECT_EQ(s.Started(SoundEffect::Land), 1);
  // Twenty landings a frame apart: never more copies at once than allowed, and spaced.
  std::size_t most = 0;
  // Twenty frames of 1/60 s make a third of a second. That is long enough for several landings to
  // be heard, yet too short for each to get its own sound.
  for (int i = 0; i < 20; ++i) {
    s.runtime.Advance(1.0 / 60);
    pellora::ResourceAnimation::OnAnyIconReachedCharacter.Invoke();
    most = std::max(most, s.device->PlayingCount());
  }
  EXPECT_GE(most, 2u);
  EXPECT_LE(most, static_cast<std::size_t>(rules.maxCopies));
  const int started = s.Started(SoundEffect::Land);
  EXPECT_GT(started, 3);
  EXPECT_LT(started, 20);
  // Both start outside the expected pitch range, low above it and high below, so the first voice
  // replaces them.
  float low = 10, high = 0;
  for (const auto& v : s.device->Voices()) {
    // Nothing but landings was raised in this test, so all recorded voices belong to Land and can
    // share one set of rules.
    low = std::min(low, v.params.pitch);
    high = std::max(high, v.params.pitch);
    EXPECT_FLOAT_EQ(v.params.gain, rules.gain);
  }
  EXPECT_GE(low, 1.0f - rules.pitchSpread);
  EXPECT_LE(high, 1.0f + rules.pitchSpread);
  EXPECT_GT(high - low, 0.01f) << "repeats differ in pitch";
}

TEST(SoundManager, AnEffectWaitsForItsCopiesToEnd) {
  Sounds s;
  ASSERT_EQ(pellora::RulesOf(SoundEffect::TileOpen).maxCopies, 1);
  EXPECT_TRUE(s.manager->Play(SoundEffect::TileOpen));
  s.runtime.Advance(0.5);  // past its interval, still sounding
  // With one copy allowed, the sounding copy blocks the next even though the interval is over.
  // After 1.2 s more, 1.7 s in all, it has ended and Play succeeds again.
  EXPECT_FALSE(s.manager->Play(SoundEffect::TileOpen));
  s.runtime.Advance(1.2);
  EXPECT_TRUE(s.manager->Play(SoundEffect::TileOpen));
}

TEST(SoundManager, AZoneTicksHigherAsItFills) {
  Sounds s;
  auto& zone = s.Make<pellora::TileUnlockZoneHexa>("Zone");
  pellora::UnlockZone::OnAnyZoneProgression.Invoke(zone, pellora::UnlockZoneProgression{1, nullptr, 1, 10});
  // The pause keeps the second tick from being dropped as too close to the first; the check for
  // two voices below depends on it.
  s.runtime.Advance(0.5);
  pellora::UnlockZone::OnAnyZoneProgression.Invoke(zone, pellora::UnlockZoneProgression{1, nullptr, 9, 10});
  ASSERT_EQ(s.device->Voices().size(), 2u);
  // Progress goes from 1 of 10 to 9 of 10. The margin of 0.15 is there so that a small random
  // variation in pitch is not taken for the rise.
  EXPECT_GT(s.device->Voices()[1].params.pitch, s.device->Voices()[0].params.pitch + 0.15f);
}

TEST(SoundManager, CrossfadesTheAmbienceWhenTheBiomeChanges) {
  Sounds s;
  const int effects = s.manager->ClipsMade();
  s.manager->SetAmbience(pellora::Ambience::Meadow);
  EXPECT_EQ(s.manager->ClipsMade(), effects + 1) << "a loop is made when first heard";
  ASSERT_EQ(s.device->Voices().size(), 1u);
  const auto meadow = s.device->Voices()[0].id;
  EXPECT_TRUE(s.device->Voices()[0].params.loop);
  // The voice's present gain is read here, which changes during the fade, and not the params it
  // was started with.
  EXPECT_FLOAT_EQ(s.device->FindVoice(meadow)->gain, 0.0f) << "fades in";
  s.runtime.Advance(SoundManager::kAmbienceFadeSeconds + 0.1);
  EXPECT_FLOAT_EQ(s.device->FindVoice(meadow)->gain, SoundManager::kAmbienceGain);

  s.manager->SetAmbience(pellora::Ambience::Snow);
  s.manager->SetAmbience(pellora::Ambience::Snow);  // the same biome again changes nothing
  ASSERT_EQ(s.device->Voices().size(), 2u);
  const auto snow = s.device->Voices()[1].id;
  // Halfway through the fade both loops must be heard, and their gains must add up to about the
  // full ambience gain, so the total level does not dip or swell.
  s.runtime.Advance(SoundManager::kAmbienceFadeSeconds / 2);
  const float out = s.device->FindVoice(meadow)->gain, in = s.device->FindVoice(snow)->gain;
  EXPECT_GT(out, 0.05f);
  EXPECT_GT(in, 0.05f);
  EXPECT_NEAR(out + in, SoundManager::kAmbienceGain, 0.02f) << "one fades out as the other fades in";
  // Together with the half above this is one and a half fade times, enough for the old loop to
  // reach zero and be stopped.
  s.runtime.Advance(SoundManager::kAmbienceFadeSeconds);
  EXPECT_FALSE(s.device->IsPlaying(meadow));
  EXPECT_TRUE(s.device->IsPlaying(snow));
  EXPECT_EQ(s.manager->ClipsMade(), effects + 2);

  s.manager->SetAmbience(pellora::Ambience::Meadow);  // back again: the loop made before is reused
  EXPECT_EQ(s.manager->ClipsMade(), effects + 2);
}

// A loop asked for while no voice can play (all busy here; in the page, before its first gesture) is not
// lost: it starts once a voice is free.
TEST(SoundManager, TheAmbienceStartsOnceAVoiceIsFree) {
  Sounds s(true, 1);
  ASSERT_TRUE(s.manager->Play(SoundEffect::TileOpen));
  s.manager->SetAmbience(pellora::Ambience::Meadow);
  ASSERT_EQ(s.device->Voices().size(), 1u) << "the only voice is busy";
  s.runtime.Advance(0.1);
  EXPECT_EQ(s.device->Voices().size(), 1u);
  // Five seconds outlast the tile sound. The new loop is then the second entry in the list
  // although the device has one voice, since the ended effect stays recorded.
  s.runtime.Advance(5);
  ASSERT_EQ(s.device->Voices().size(), 2u);
  const RecordingAudioDevice::Voice& loop = s.device->Voices().back();
  EXPECT_TRUE(loop.params.loop);
  EXPECT_TRUE(s.device->IsPlaying(loop.id));
  s.runtime.Advance(SoundManager::kAmbienceFadeSeconds);
  EXPECT_FLOAT_EQ(s.device->FindVoice(loop.id)->gain, SoundManager::kAmbienceGain) << "faded in as usual";
  // More time passes with the loop already running, which would reveal a retry that goes on after
  // it has succeeded.
  s.runtime.Advance(2);
  EXPECT_EQ(s.device->Voices().size(), 2u) << "one loop, not one per check";
}

TEST(SoundManager, TheSwitchSilencesEverythingAndIsKeptForTheNextRun) {
  Sounds s;
  s.manager->SetAmbience(pellora::Ambience::Shore);
  s.runtime.Advance(1);
  s.manager->DisableSound();
  EXPECT_FALSE(s.manager->Play(SoundEffect::Chop));
  s.runtime.Advance(0.5);
  // Muting has two parts: the listener gain goes to zero, and the ambience voice itself is stopped
  // and not left running unheard.
  EXPECT_FLOAT_EQ(s.device->ListenerGain(), 0.0f);
  EXPECT_EQ(s.device->PlayingCount(), 0u) << "the ambience faded out and stopped";

  // The next run starts silent and makes nothing until the switch is on again.
  s.Relaunch();
  EXPECT_FALSE(s.manager->IsSoundOn());
  EXPECT_EQ(s.manager->ClipsMade(), 0);
  pellora::ResourceAnimation::OnAnyIconReachedCharacter.Invoke();
  // The request makes no sound now but is remembered; EnableSound below starts a loop without
  // another SetAmbience.
  s.manager->SetAmbience(pellora::Ambience::Meadow);
  s.runtime.Advance(0.5);
  EXPECT_EQ(s.device->PlayingCount(), 0u);
  EXPECT_FLOAT_EQ(s.device->ListenerGain(), 0.0f);

  // The clips skipped at the silent start are made at this point, so Play works straight
  // afterwards.
  s.manager->EnableSound();
  EXPECT_GT(s.manager->ClipsMade(), 0);
  EXPECT_TRUE(s.device->IsPlaying(s.device->Voices().back().id)) << "the biome's loop comes back";
  EXPECT_TRUE(s.manager->Play(SoundEffect::Chop));
  s.runtime.Advance(0.5);
  EXPECT_FLOAT_EQ(s.device->ListenerGain(), 1.0f);
  s.Relaunch();
  EXPECT_TRUE(s.manager->IsSoundOn());
}

TEST(SoundManager, MakesAndHearsNothingOnASilentDevice) {
  Sounds s(false);
  EXPECT_FALSE(s.manager->IsActive());
  EXPECT_EQ(s.manager->ClipsMade(), 0);
  // With no device to play on, the manager does not even add its follower component to the host.
  EXPECT_EQ(s.host->GetComponent<pellora::SoundFollower>(), nullptr);
  EXPECT_FALSE(s.manager->Play(SoundEffect::Chop));
  s.manager->SetAmbience(pellora::Ambience::Meadow);
  EXPECT_EQ(s.manager->ClipsMade(), 0);
  // The switch is still kept.
  s.manager->DisableSound();
  s.Relaunch();
  // The setting goes through the preferences and not the device, so a run without sound can still
  // change it for the next.
  EXPECT_FALSE(s.manager->IsSoundOn());
}

}  // namespace
