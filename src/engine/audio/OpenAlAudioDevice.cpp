#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include "engine/audio/web/BrowserAudio.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine::audio {

namespace {

int g_openAttempts = 0;

#ifdef __EMSCRIPTEN__
// From the AL_SOFT_source_spatialize extension, which emscripten's OpenAL offers but its headers omit.
constexpr ALenum kSourceSpatialize = 0x1214;
#endif

#ifndef __EMSCRIPTEN__
// The sound libraries below OpenAL print their own failures (a dozen lines of ALSA configuration errors
// on a machine without a card) straight to stderr; they are held back while the device opens, and the
// outcome is logged as one line instead.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
#endif

}  // namespace

struct OpenAlAudioDevice::Impl {
  struct Slot {
    ALuint source = 0;
    VoiceId voice = 0;
  };
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Slot> slots;
  std::vector<ALuint> buffers;
  VoiceId nextVoice = 1;
};

int OpenAlAudioDevice::OpenAttempts() { return g_openAttempts; }

std::unique_ptr<AudioDevice> OpenAlAudioDevice::Open() {
  ++g_openAttempts;
  auto impl = std::make_unique<Impl>();
  {
#ifndef __EMSCRIPTEN__
    QuietStderr quiet;
#endif
    impl->device = alcOpenDevice(nullptr);
  }
  if (impl->device == nullptr) {
    Log::Warning("[Audio] No audio device could be opened; the game plays without sound");
    return nullptr;
  }
  {
#ifdef __EMSCRIPTEN__
    web::PlaybackLatency latency;
#endif
    impl->context = alcCreateContext(impl->device, nullptr);
  }
  if (impl->context == nullptr || alcMakeContextCurrent(impl->context) != ALC_TRUE) {
    Log::Warning("[Audio] The audio device refused a context; the game plays without sound");
    if (impl->context != nullptr) alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return nullptr;
  }
  for (int i = 0; i < kSources; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // fewer sources than asked: play with what there is
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
#ifdef __EMSCRIPTEN__
    // Every sound plays at the listener: without this each mono source gets a Web Audio panner of its
    // own, mixed on every block of audio whether it sounds or not.
    alSourcei(source, kSourceSpatialize, AL_FALSE);
#endif
    impl->slots.push_back(Impl::Slot{source, 0});
  }
  if (impl->slots.empty()) {
    Log::Warning("[Audio] The audio device gave no sources; the game plays without sound");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  web::WatchContext();
#endif
  const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("[Audio] Playing through ") + (name != nullptr ? name : "the default device") + " (" +
            std::to_string(impl->slots.size()) + " voices)");
  return std::unique_ptr<AudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (Impl::Slot& slot : impl_->slots) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    alDeleteSources(1, &slot.source);
  }
  if (!impl_->buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(impl_->buffers.size()), impl_->buffers.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

BufferId OpenAlAudioDevice::CreateBuffer(const AudioClip& clip) {
  if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
  std::vector<std::int16_t> pcm(clip.samples.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const float s = std::clamp(clip.samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lrint(s * 32767.0f));
  }
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning("[Audio] A sound of " + std::to_string(clip.samples.size()) + " samples was refused by the device");
    return 0;
  }
  impl_->buffers.push_back(buffer);
  return static_cast<BufferId>(impl_->buffers.size());
}

VoiceId OpenAlAudioDevice::Play(BufferId buffer, const PlayParams& params) {
  if (buffer == 0 || buffer > impl_->buffers.size() || params.pitch <= 0) return 0;
#ifdef __EMSCRIPTEN__
  // Before the page's first gesture the context's clock stands still: a sound started now would hold
  // its source and sound, with all the others, at the first tap.
  if (!web::IsRunning()) return 0;
#endif
  for (Impl::Slot& slot : impl_->slots) {
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) continue;
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(impl_->buffers[buffer - 1]));
    alSourcef(slot.source, AL_GAIN, std::max(0.0f, params.gain));
    alSourcef(slot.source, AL_PITCH, params.pitch);
    alSourcei(slot.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(slot.source);
    slot.voice = impl_->nextVoice++;
    return slot.voice;
  }
  return 0;
}

int OpenAlAudioDevice::SlotOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
    if (impl_->slots[i].voice == voice) return static_cast<int>(i);
  }
  return -1;
}

void OpenAlAudioDevice::SetGain(VoiceId voice, float gain) {
  const int slot = SlotOf(voice);
  if (slot >= 0) alSourcef(impl_->slots[static_cast<std::size_t>(slot)].source, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  const int slot = SlotOf(voice);
  if (slot < 0) return;
  alSourceStop(impl_->slots[static_cast<std::size_t>(slot)].source);
  impl_->slots[static_cast<std::size_t>(slot)].voice = 0;
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
  const int slot = SlotOf(voice);
  if (slot < 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(impl_->slots[static_cast<std::size_t>(slot)].source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioDevice::SetListenerGain(float gain) {
  alListenerf(AL_GAIN, std::max(0.0f, gain));
#ifdef __EMSCRIPTEN__
  // Muted to the end of its fade: the page's audio rests until the gain rises again.
  web::HoldSuspended(gain <= 0);
#endif
}

}  // namespace engine::audio
