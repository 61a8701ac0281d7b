#include "engine/audio/RecordingAudioDevice.h"

#include <limits>

#include "engine/core/Time.h"

namespace engine::audio {

BufferId RecordingAudioDevice::CreateBuffer(const AudioClip& clip) {
  if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
  const auto id = static_cast<BufferId>(buffers_.size() + 1);
  buffers_.push_back(Buffer{id, clip.Duration(), clip.samples.size()});
  return id;
}

VoiceId RecordingAudioDevice::Play(BufferId buffer, const PlayParams& params) {
  if (buffer == 0 || buffer > buffers_.size() || params.pitch <= 0) return 0;
  if (PlayingCount() >= voiceLimit_) return 0;
  const double now = Time::UnscaledTime();
  const double length = buffers_[buffer - 1].seconds / params.pitch;
  const auto id = static_cast<VoiceId>(voices_.size() + 1);
  voices_.push_back(
      Voice{id, buffer, params, now, params.loop ? std::numeric_limits<double>::infinity() : now + length, false, params.gain});
  return id;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(VoiceId voice) const {
  if (voice == 0 || voice > voices_.size()) return nullptr;
  return &voices_[voice - 1];
}

void RecordingAudioDevice::SetGain(VoiceId voice, float gain) {
  if (voice == 0 || voice > voices_.size()) return;
  voices_[voice - 1].gain = gain;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  if (voice == 0 || voice > voices_.size()) return;
  voices_[voice - 1].stopped = true;
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v != nullptr && !v->stopped && Time::UnscaledTime() < v->endsAt;
}

std::size_t RecordingAudioDevice::PlayingCount() const {
  std::size_t count = 0;
  for (const Voice& v : voices_) count += IsPlaying(v.id) ? 1 : 0;
  return count;
}

}  // namespace engine::audio
