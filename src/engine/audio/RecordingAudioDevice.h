// An audio device that plays nothing but keeps what it was asked: the clips uploaded, every voice started
// with its gains over time, and the listener gain over time. A voice plays for its clip's length divided
// by its pitch on the engine's unscaled clock (forever when it loops) until it is stopped, so that tests
// that advance the runtime see sounds end as a real device would. It offers as many voices as it is built
// with. Render mixes what was played, as a sound card would have, to measure or listen to a session.
#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct GainChange {
    double at;  // engine::Time::UnscaledTime()
    float gain;
  };
  struct Voice {
    VoiceId id;
    BufferId buffer;
    PlayParams params;
    double startedAt;  // engine::Time::UnscaledTime() when it started
    double endsAt;     // infinity for a loop; when it was stopped, if earlier
    bool stopped = false;
    float gain = 0;    // the last gain set
    std::vector<GainChange> gains;  // from its start
  };

  explicit RecordingAudioDevice(std::size_t voiceLimit = 32) : voiceLimit_(voiceLimit) {}

  bool IsAudible() const override { return true; }
  const char* Name() const override { return "recording"; }
  BufferId CreateBuffer(const AudioClip& clip) override;
  VoiceId Play(BufferId buffer, const PlayParams& params) override;
  void SetGain(VoiceId voice, float gain) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListenerGain(float gain) override;

  // The clips uploaded, by buffer id - 1.
  const std::vector<AudioClip>& Clips() const { return clips_; }
  // Every voice started, oldest first (also those that ended).
  const std::vector<Voice>& Voices() const { return voices_; }
  const Voice* FindVoice(VoiceId voice) const;
  std::size_t PlayingCount() const;
  float ListenerGain() const { return listenerGains_.back().gain; }

  // The mix of every voice between two times of the unscaled clock, at `sampleRate`: each voice's clip
  // resampled at its pitch, times its gain and the listener gain as they were set over time. Nothing is
  // clamped, so a mix that would clip shows samples beyond full scale.
  AudioClip Render(double from, double to, int sampleRate = 44100) const;

 private:
  std::size_t voiceLimit_;
  std::vector<AudioClip> clips_;
  std::vector<Voice> voices_;
  std::vector<GainChange> listenerGains_{{-std::numeric_limits<double>::infinity(), 1.0f}};
};

}  // namespace engine::audio
