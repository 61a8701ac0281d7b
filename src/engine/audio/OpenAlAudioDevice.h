// The sound card through OpenAL (OpenAL Soft on the desktop, the browser's Web Audio under emscripten,
// which offers the same interface). A fixed pool of sources is made when the device opens; a voice takes
// a source that has finished, and a sound asked for while every source is busy is dropped. Buffers are
// uploaded once as 16-bit mono. Sounds are not placed in space: every source plays at the listener.
// In a page the device waits for the player's first gesture (web/BrowserAudio.h): until the browser lets
// its audio run, Play starts nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kSources = 24;

  // The default output device, or null, with one log line saying why, when there is none (a machine
  // without a sound card, a container, CI): the caller then keeps the silent device.
  static std::unique_ptr<AudioDevice> Open();
  // How many times Open tried a device in this process (tests check that headless runs never do).
  static int OpenAttempts();

  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  bool IsAudible() const override { return true; }
  const char* Name() const override { return "OpenAL"; }
  BufferId CreateBuffer(const AudioClip& clip) override;
  VoiceId Play(BufferId buffer, const PlayParams& params) override;
  void SetGain(VoiceId voice, float gain) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListenerGain(float gain) override;

 private:
  struct Impl;
  explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
  int SlotOf(VoiceId voice) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio
