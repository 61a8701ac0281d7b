// A mono sound held as float samples in [-1, 1] at its own sample rate: what the synthesiser makes, what
// a device uploads once as a buffer and what the WAV writer and the level measurements read.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::audio {

struct AudioClip {
  std::vector<float> samples;
  int sampleRate = 44100;

  double Duration() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(sampleRate) : 0.0;
  }
  std::size_t FramesFor(double seconds) const {
    return seconds > 0 ? static_cast<std::size_t>(seconds * sampleRate + 0.5) : 0;
  }
};

}  // namespace engine::audio
