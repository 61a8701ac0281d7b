/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and hands it to the
 * platform layer in one write. The Put helpers emit the low byte first, as WAV requires, whatever
 * the machine's own byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/platform/DataFolder.h"

namespace engine::audio {

namespace {

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error) {
  if (clip.sampleRate <= 0) {
    error = "a clip without a sample rate";
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the data chunk's
  // header, plus the samples.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
  // Bytes per second, at two bytes per mono frame.
  Put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : clip.samples) {
    // Clamping comes before rounding so the value fits 16 bits: 1.5 becomes 32767 and -1 becomes
    // -32767.
    const auto v = static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return platform::WriteFileAtomically(path, out, &error);
}

}  // namespace engine::audio
