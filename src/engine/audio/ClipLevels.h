// Numbers that tell whether a sound is pleasant without listening to it: how loud it peaks and on
// average, whether it clips, how softly it starts and ends, and how large the jump is where a loop
// wraps around. The sound tool prints them; tests hold the game's sounds to them.
#pragma once

#include <cstddef>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

struct ClipLevels {
  double seconds = 0;
  float peak = 0;              // largest |sample|
  float rms = 0;               // over the whole clip
  std::size_t clipped = 0;     // samples at or beyond full scale (|s| >= 0.999)
  float startLevel = 0;        // largest |sample| of the first millisecond
  float endLevel = 0;          // largest |sample| of the last millisecond
  double attackSeconds = 0;    // until the sound first reaches half its peak
  float loopSeam = 0;          // |last sample - first sample|
  float largestStep = 0;       // largest jump between two neighbouring samples
};

ClipLevels MeasureLevels(const AudioClip& clip);

}  // namespace engine::audio
