// Writes a clip as a 16-bit mono PCM WAV file, to listen to what the synthesiser makes (the sound tool)
// or to look at it in an audio editor. Samples beyond full scale are clamped.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// False, with the reason in `error`, when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine::audio
