// The sound card as the game sees it: clips uploaded once as buffers, voices that play a buffer with a
// gain, a pitch and optional looping, and one listener gain over all of them. OpenAlAudioDevice speaks to
// a real device (desktop and browser); NullAudioDevice plays nothing and costs nothing (the headless runs
// and machines without a sound card); RecordingAudioDevice keeps what was asked, for tests.
//
// Ids are never reused while the device lives: a stale voice id (its sound ended and its source went to
// another sound) reads as not playing and is ignored by SetGain and Stop. Main thread only.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

using BufferId = std::uint32_t;  // 0: none
using VoiceId = std::uint32_t;   // 0: none

struct PlayParams {
  float gain = 1;
  float pitch = 1;  // playback rate: 1.05 plays 5 % faster and higher
  bool loop = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // False for a device that plays nothing: callers skip the work of making sounds for it.
  virtual bool IsAudible() const = 0;
  virtual const char* Name() const = 0;

  // Copies the clip into the device; 0 when the device refuses it (an empty clip, no memory).
  virtual BufferId CreateBuffer(const AudioClip& clip) = 0;
  // 0 when the buffer is unknown or every voice is busy (the sound is dropped, never queued).
  virtual VoiceId Play(BufferId buffer, const PlayParams& params) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetListenerGain(float gain) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  bool IsAudible() const override { return false; }
  const char* Name() const override { return "none"; }
  BufferId CreateBuffer(const AudioClip& /*clip*/) override { return 0; }
  VoiceId Play(BufferId /*buffer*/, const PlayParams& /*params*/) override { return 0; }
  void SetGain(VoiceId /*voice*/, float /*gain*/) override {}
  void Stop(VoiceId /*voice*/) override {}
  bool IsPlaying(VoiceId /*voice*/) const override { return false; }
  void SetListenerGain(float /*gain*/) override {}
};

}  // namespace engine::audio
