/*
 * Gathers the figures of one clip: a first pass over the samples takes peak, energy, clipping and
 * steps, and two short ones then look at the edges and, once the peak is final, the attack.
 */
#include "engine/audio/ClipLevels.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

ClipLevels MeasureLevels(const AudioClip& clip) {
  ClipLevels levels;
  const std::vector<float>& s = clip.samples;
  levels.seconds = clip.Duration();
  // An empty clip keeps the zero defaults; below, the mean and the first and last sample need at
  // least one.
  if (s.empty()) return levels;
  double energy = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float a = std::fabs(s[i]);
    levels.peak = std::max(levels.peak, a);
    energy += static_cast<double>(s[i]) * s[i];
    if (a >= 0.999f) ++levels.clipped;
    if (i > 0) levels.largestStep = std::max(levels.largestStep, std::fabs(s[i] - s[i - 1]));
  }
  levels.rms = static_cast<float>(std::sqrt(energy / static_cast<double>(s.size())));
  const std::size_t ms = std::max<std::size_t>(1, std::min(s.size(), clip.FramesFor(0.001)));
  for (std::size_t i = 0; i < ms; ++i) {
    levels.startLevel = std::max(levels.startLevel, std::fabs(s[i]));
    levels.endLevel = std::max(levels.endLevel, std::fabs(s[s.size() - 1 - i]));
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    // In a silent clip the first sample already meets the threshold of 0, so the attack is 0.
    if (std::fabs(s[i]) >= 0.5f * levels.peak) {
      levels.attackSeconds = static_cast<double>(i) / clip.sampleRate;
      break;
    }
  }
  levels.loopSeam = std::fabs(s.back() - s.front());
  return levels;
}

}  // namespace engine::audio
