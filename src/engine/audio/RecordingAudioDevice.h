// An audio device that plays nothing but keeps what it was asked: the buffers uploaded (with their
// clips' lengths), every voice started and its gains. A voice plays for its clip's length divided by its
// pitch on the engine's unscaled clock (forever when it loops) until it is stopped, so that tests that
// advance the runtime see sounds end as a real device would. It offers as many voices as it is built with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Buffer {
    BufferId id;
    double seconds;
    std::size_t frames;
  };
  struct Voice {
    VoiceId id;
    BufferId buffer;
    PlayParams params;
    double startedAt;  // engine::Time::UnscaledTime() when it started
    double endsAt;     // never for a loop
    bool stopped = false;
    float gain = 0;    // the last gain set
  };

  explicit RecordingAudioDevice(std::size_t voiceLimit = 32) : voiceLimit_(voiceLimit) {}

  bool IsAudible() const override { return true; }
  const char* Name() const override { return "recording"; }
  BufferId CreateBuffer(const AudioClip& clip) override;
  VoiceId Play(BufferId buffer, const PlayParams& params) override;
  void SetGain(VoiceId voice, float gain) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListenerGain(float gain) override { listenerGain_ = gain; }

  const std::vector<Buffer>& Buffers() const { return buffers_; }
  // Every voice started, oldest first (also those that ended).
  const std::vector<Voice>& Voices() const { return voices_; }
  const Voice* FindVoice(VoiceId voice) const;
  std::size_t PlayingCount() const;
  float ListenerGain() const { return listenerGain_; }

 private:
  std::size_t voiceLimit_;
  std::vector<Buffer> buffers_;
  std::vector<Voice> voices_;
  float listenerGain_ = 1;
};

}  // namespace engine::audio
