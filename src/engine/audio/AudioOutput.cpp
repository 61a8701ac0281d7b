/*
 * Plays sounds through a replaceable device and, once per frame after Update, moves the mute level
 * and the fades of single voices. The device cannot report a voice's gain, so the last one set is
 * kept in gains_, where a new fade finds its starting point. A voice has at most one entry in
 * fades_, because setting a gain or starting a fade first removes the old one.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::audio {

// Starting with a silent device means device_ is never null, so no method has to check it.
AudioOutput::AudioOutput(Runtime& runtime) : runtime_(runtime), device_(std::make_unique<NullAudioDevice>()) {
  // Unscaled time keeps fades at their real pace when game time is slowed or stopped.
  tickToken_ = runtime_.onAfterUpdate.Add([this] { Tick(Time::UnscaledDeltaTime()); });
}

// The callback captures this, so it must be removed before the object goes; the runtime has to
// outlive it.
AudioOutput::~AudioOutput() { runtime_.onAfterUpdate.Remove(tickToken_); }

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Voice ids belong to the device that gave them: kept entries could act on unrelated sounds of
  // the new one.
  fades_.clear();
  gains_.clear();
  device_ = device != nullptr ? std::move(device) : std::make_unique<NullAudioDevice>();
  device_->SetListenerGain(listenerGain_);
}

VoiceId AudioOutput::Play(BufferId buffer, const PlayParams& params) {
  if (buffer == 0) return 0;
  const VoiceId voice = device_->Play(buffer, params);
  // A dropped sound (voice 0) gets no entry, and the sweep below spares the new voice without
  // asking the device about it.
  if (voice != 0) RememberGain(voice, params.gain);
  // Forget the gains of voices that ended, so that the list stays as short as what is playing.
  gains_.erase(std::remove_if(gains_.begin(), gains_.end(),
                              [this, voice](const Gain& g) { return g.voice != voice && !device_->IsPlaying(g.voice); }),
               gains_.end());
  return voice;
}

void AudioOutput::Stop(VoiceId voice) {
  if (voice == 0) return;
  device_->Stop(voice);
  Forget(voice);
}

void AudioOutput::SetGain(VoiceId voice, float gain) {
  if (voice == 0) return;
  // Dropping the fade also drops its stopAtEnd, so a voice that was fading out to a stop plays on
  // at the new gain.
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [voice](const Fade& f) { return f.voice == voice; }),
               fades_.end());
  device_->SetGain(voice, gain);
  RememberGain(voice, gain);
}

void AudioOutput::FadeTo(VoiceId voice, float gain, float seconds, bool stopAtEnd) {
  if (voice == 0) return;
  // Starting from the gain reached so far avoids a jump: 0.5 s into a 2 s fade from 1 to 0, a new
  // fade begins at 0.75.
  const float from = GainOf(voice);
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [voice](const Fade& f) { return f.voice == voice; }),
               fades_.end());
  // Applied at once, which also keeps a zero length out of the division in Tick.
  if (seconds <= 0) {
    if (stopAtEnd) {
      Stop(voice);
    } else {
      device_->SetGain(voice, gain);
      RememberGain(voice, gain);
    }
    return;
  }
  fades_.push_back(Fade{voice, from, gain, seconds, 0, stopAtEnd});
}

float AudioOutput::GainOf(VoiceId voice) const {
  for (const Gain& g : gains_) {
    if (g.voice == voice) return g.gain;
  }
  // A voice with no remembered gain counts as silent, so a fade on it starts from 0.
  return 0;
}

// Only sets the goal; Tick ramps the listener gain towards it, turning round from the current
// level if toggled midway.
void AudioOutput::SetMuted(bool muted) { muted_ = muted; }

void AudioOutput::Tick(float dt) {
  const float target = muted_ ? 0.0f : 1.0f;
  if (listenerGain_ != target) {
    const float step = dt / kMuteFadeSeconds;
    // The clamp lands exactly on the target, which ends the ramp despite the float comparison
    // above.
    listenerGain_ = target > listenerGain_ ? std::min(target, listenerGain_ + step) : std::max(target, listenerGain_ - step);
    device_->SetListenerGain(listenerGain_);
  }
  if (fades_.empty()) return;
  // Handled on a copy: stopping a voice edits the lists.
  std::vector<Fade> running;
  // The swap empties fades_; unfinished fades are pushed back below, finished ones are not.
  running.swap(fades_);
  for (Fade& fade : running) {
    fade.elapsed += dt;
    // A long frame cannot overshoot: 1.05 s into a 1 s fade still gives 1.
    const float u = std::min(1.0f, fade.elapsed / fade.seconds);
    const float gain = fade.from + (fade.to - fade.from) * u;
    if (u >= 1.0f) {
      if (fade.stopAtEnd) {
        device_->Stop(fade.voice);
        Forget(fade.voice);
      } else {
        device_->SetGain(fade.voice, gain);
        RememberGain(fade.voice, gain);
      }
      continue;
    }
    device_->SetGain(fade.voice, gain);
    RememberGain(fade.voice, gain);
    fades_.push_back(fade);
  }
}

void AudioOutput::RememberGain(VoiceId voice, float gain) {
  for (Gain& g : gains_) {
    if (g.voice == voice) {
      g.gain = gain;
      return;
    }
  }
  gains_.push_back(Gain{voice, gain});
}

void AudioOutput::Forget(VoiceId voice) {
  gains_.erase(std::remove_if(gains_.begin(), gains_.end(), [voice](const Gain& g) { return g.voice == voice; }),
               gains_.end());
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [voice](const Fade& f) { return f.voice == voice; }),
               fades_.end());
}

}  // namespace engine::audio
