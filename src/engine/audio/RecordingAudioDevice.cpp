/*
 * Keeps a log of what is played and can mix it into a clip later. Play appends a record to
 * voices_, SetGain and Stop add to that record while the voice still plays, and Render reads the
 * records back without changing them. Records are not removed when a voice ends, so an id stays
 * its index plus one. Times are taken from the unscaled clock, so a voice ends by the clock
 * passing its endsAt, with no callback.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine::audio {

namespace {

// The gain in force at `at` in a list of changes in time order, moving `index` forward as time goes on.
float GainAt(const std::vector<RecordingAudioDevice::GainChange>& changes, std::size_t& index, double at) {
  while (index + 1 < changes.size() && changes[index + 1].at <= at) ++index;
  // The index never moves back, so a caller starts it at 0 for each list and asks for times in
  // rising order. A time before the first change gets the first gain.
  return changes.empty() ? 0.0f : changes[index].gain;
}

}  // namespace

BufferId RecordingAudioDevice::CreateBuffer(const AudioClip& clip) {
  if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
  clips_.push_back(clip);
  return static_cast<BufferId>(clips_.size());
}

VoiceId RecordingAudioDevice::Play(BufferId buffer, const PlayParams& params) {
  if (buffer == 0 || buffer > clips_.size() || params.pitch <= 0) return 0;
  // Only voices sounding now count against the limit; ended ones stay in the list but free their
  // place.
  if (PlayingCount() >= voiceLimit_) return 0;
  const double now = Time::UnscaledTime();
  // A 2 second clip at pitch 2 lasts 1 second.
  const double length = clips_[buffer - 1].Duration() / params.pitch;
  const auto id = static_cast<VoiceId>(voices_.size() + 1);
  voices_.push_back(Voice{id, buffer, params, now, params.loop ? std::numeric_limits<double>::infinity() : now + length,
                          false, params.gain, {GainChange{now, params.gain}}});
  return id;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(VoiceId voice) const {
  if (voice == 0 || voice > voices_.size()) return nullptr;
  return &voices_[voice - 1];
}

void RecordingAudioDevice::SetGain(VoiceId voice, float gain) {
  if (!IsPlaying(voice)) return;
  Voice& v = voices_[voice - 1];
  v.gain = gain;
  v.gains.push_back(GainChange{Time::UnscaledTime(), gain});
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  if (!IsPlaying(voice)) return;
  Voice& v = voices_[voice - 1];
  v.stopped = true;
  // Moving the end to now makes Render cut the voice here, loops included.
  v.endsAt = Time::UnscaledTime();
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v != nullptr && !v->stopped && Time::UnscaledTime() < v->endsAt;
}

void RecordingAudioDevice::SetListenerGain(float gain) {
  // Repeated gains add no entry. back() is valid because the list is built with one entry at minus
  // infinity.
  if (gain != listenerGains_.back().gain) listenerGains_.push_back(GainChange{Time::UnscaledTime(), gain});
}

std::size_t RecordingAudioDevice::PlayingCount() const {
  std::size_t count = 0;
  for (const Voice& v : voices_) count += IsPlaying(v.id) ? 1 : 0;
  return count;
}

AudioClip RecordingAudioDevice::Render(double from, double to, int sampleRate) const {
  AudioClip mix;
  mix.sampleRate = sampleRate;
  if (to <= from || sampleRate <= 0) return mix;
  mix.samples.assign(mix.FramesFor(to - from), 0.0f);
  const double step = 1.0 / sampleRate;
  for (const Voice& v : voices_) {
    const AudioClip& clip = clips_[v.buffer - 1];
    const double begin = std::max(from, v.startedAt);
    const double end = std::min(to, v.endsAt);
    if (end <= begin) continue;
    // The first output frame not before the voice begins: 0.25 s into the mix at 10 Hz gives
    // ceil(2.5) = 3, the frame at 0.3 s.
    const auto first = static_cast<std::size_t>(std::ceil((begin - from) * sampleRate));
    const auto length = static_cast<double>(clip.samples.size());
    std::size_t gainIndex = 0;
    for (std::size_t i = first; i < mix.samples.size(); ++i) {
      const double at = from + static_cast<double>(i) * step;
      if (at >= end) break;
      // Position in source samples, counted from the voice's start and not from `from`, so a voice
      // already under way enters mid-clip.
      double position = (at - v.startedAt) * v.params.pitch * clip.sampleRate;
      if (v.params.loop) position = std::fmod(position, length);
      const auto j = static_cast<std::size_t>(position);
      if (j >= clip.samples.size()) break;
      // Past the last sample a loop interpolates towards its first one, and a single shot towards
      // silence.
      const float next = j + 1 < clip.samples.size() ? clip.samples[j + 1] : (v.params.loop ? clip.samples[0] : 0.0f);
      const auto frac = static_cast<float>(position - static_cast<double>(j));
      mix.samples[i] += GainAt(v.gains, gainIndex, at) * (clip.samples[j] + (next - clip.samples[j]) * frac);
    }
  }
  std::size_t listenerIndex = 0;
  for (std::size_t i = 0; i < mix.samples.size(); ++i)
    mix.samples[i] *= GainAt(listenerGains_, listenerIndex, from + static_cast<double>(i) * step);
  return mix;
}

}  // namespace engine::audio
