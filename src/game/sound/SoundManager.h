// What the game sounds like: a short effect for each moment a player should hear (a chop, a resource
// reaching the character, a portion paid into a zone, a tile opening, a purchase, a train pulling in, a
// powerup taken) and a soft ambient loop for the biome under the character, crossfading as the character
// walks into another biome. It listens to the game's own events; nothing polls for them.
//
// It makes sounds only on an audible device (runtime.System<AudioOutput>() after a program gave it one):
// on the silent device of the headless runs it synthesises nothing and subscribes to nothing. The sound
// switch of the settings popup is kept in the preferences under "sound_on"; while it is off nothing new
// starts and what plays fades out. Each effect obeys its rules (SoundEffect.h): a burst of landings
// sounds as a quick run of a few, not as twenty at once, each at a slightly different pitch.
//
// The game scene's composition root binds it. `host` gets a small component that follows the character
// and lets go of the events and the voices when the scene ends, before the runtime's output goes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/sound/SoundEffect.h"

namespace engine {
class GameObject;
namespace audio {
class AudioOutput;
}
}  // namespace engine

namespace pellora {

class MapManager;
class PowerupManager;
class SoundManager;

// Checks the biome under the character a few times a second (and that its loop sounds) and hands the
// manager's end to the scene's.
class SoundFollower final : public engine::Component {
 public:
  void Update() override;
  void OnDestroy() override;

  SoundManager* manager = nullptr;

 private:
  double sinceCheck_ = 0;
};

class SoundManager {
 public:
  static constexpr const char* kSoundOnKey = "sound_on";
  static constexpr float kAmbienceGain = 0.3f;
  static constexpr float kAmbienceFadeSeconds = 2.5f;
  static constexpr double kBiomeCheckSeconds = 0.25;
  static constexpr float kZoneRise = 0.3f;  // a zone's ticks rise in pitch by this much as it fills

  SoundManager(engine::audio::AudioOutput& output, MapManager* mapManager, PowerupManager* powerupManager,
               engine::GameObject& host);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // False on a silent device: then it does nothing but keep the switch.
  bool IsActive() const { return active_; }
  bool IsSoundOn() const { return on_; }
  void EnableSound();
  void DisableSound();

  // Starts the effect unless sound is off, the effect started less than its interval ago or as many
  // copies as it allows are still sounding. `pitch` is multiplied with the effect's own variation.
  bool Play(SoundEffect effect, float pitch = 1.0f);
  // Crossfades to the loop of `ambience` (none: fades out).
  void SetAmbience(std::optional<Ambience> ambience);
  std::optional<Ambience> CurrentAmbience() const { return ambience_; }
  // Looks at the biome under the character and follows it; the follower calls it.
  void FollowCharacter();
  // Starts the ambience's loop if it could not start when asked (every voice busy, or a page whose audio
  // waits for the player's first gesture); the follower calls it.
  void RetryAmbience();

  // The device's buffer of an effect (0 before the effects are made).
  engine::audio::BufferId EffectBuffer(SoundEffect effect) const { return effects_[static_cast<std::size_t>(effect)].buffer; }
  // Clips synthesised so far (effects at start, each ambient loop when first heard).
  int ClipsMade() const { return clipsMade_; }
  // Lets go of every event and voice; the manager is silent and inactive afterwards.
  void Shutdown();

 private:
  struct EffectState {
    engine::audio::BufferId buffer = 0;
    std::vector<engine::audio::VoiceId> voices;
    double lastStart = -1e9;
  };
  void Listen();
  void MakeEffects();
  engine::audio::BufferId AmbienceBuffer(Ambience ambience);
  void StartAmbienceVoice();
  void Store();

  engine::audio::AudioOutput* output_;
  MapManager* mapManager_;
  engine::Ref<PowerupManager> powerupManager_;
  engine::Ref<SoundFollower> follower_;
  std::array<EffectState, kAllSoundEffects.size()> effects_{};
  std::array<engine::audio::BufferId, kAllAmbiences.size()> ambienceBuffers_{};
  std::optional<Ambience> ambience_;
  engine::audio::VoiceId ambienceVoice_ = 0;
  engine::audio::synth::Noise pitchNoise_{0x50554E44u};  // its own: the game's random sequence stays the bot's
  std::vector<engine::EventToken> tokens_;
  engine::EventToken powerupToken_ = 0;
  bool effectsMade_ = false;
  bool active_ = false;
  bool on_ = true;
  int clipsMade_ = 0;
};

}  // namespace pellora
