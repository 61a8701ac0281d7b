// The runtime's sound output: one per runtime (runtime.System<AudioOutput>()), holding the audio device
// the program chose and the fades and the mute over it. Until a program hands it a device it holds a
// NullAudioDevice, so a run that never asks for sound (headless, tests) opens nothing and IsAudible()
// tells the game to make no sounds at all.
//
//   auto& audio = runtime.System<engine::audio::AudioOutput>();
//   audio.SetDevice(engine::audio::OpenAlAudioDevice::Open());  // null: stays silent
//   VoiceId v = audio.Play(buffer, {.gain = 0.3f, .loop = true});
//   audio.FadeTo(v, 0, 2.0f, /*stopAtEnd=*/true);
//
// Fades and the mute run on unscaled time after each frame's Update, so a paused game still fades.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::audio {

class AudioOutput {
 public:
  static constexpr float kMuteFadeSeconds = 0.15f;  // muting never cuts a sound mid-wave (no click)

  explicit AudioOutput(Runtime& runtime);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Takes the device (null: back to the silent one). Voices and buffers of the previous device are gone.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }
  bool IsAudible() const { return device_->IsAudible(); }

  BufferId Upload(const AudioClip& clip) { return device_->CreateBuffer(clip); }
  VoiceId Play(BufferId buffer, const PlayParams& params);
  bool IsPlaying(VoiceId voice) const { return voice != 0 && device_->IsPlaying(voice); }
  void Stop(VoiceId voice);
  void SetGain(VoiceId voice, float gain);
  // Moves the voice's gain linearly to `gain` over `seconds` (at once for 0 or less), then stops it when
  // asked. A new fade of the same voice replaces the running one.
  void FadeTo(VoiceId voice, float gain, float seconds, bool stopAtEnd = false);
  // The gain a fade has reached (the voice's last set gain without a fade); 0 for an unknown voice.
  float GainOf(VoiceId voice) const;

  // Mutes or unmutes everything with a short fade of the listener gain.
  void SetMuted(bool muted);
  bool IsMuted() const { return muted_; }
  float ListenerGain() const { return listenerGain_; }

  // One step of the fades; the runtime calls it after Update, tests may call it directly.
  void Tick(float unscaledDeltaSeconds);

 private:
  struct Fade {
    VoiceId voice;
    float from, to, seconds, elapsed;
    bool stopAtEnd;
  };
  struct Gain {
    VoiceId voice;
    float gain;
  };
  void RememberGain(VoiceId voice, float gain);
  void Forget(VoiceId voice);

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Fade> fades_;
  std::vector<Gain> gains_;
  EventToken tickToken_ = 0;
  bool muted_ = false;
  float listenerGain_ = 1;
};

}  // namespace engine::audio
