// soundgen [--out DIR]: synthesises every effect and ambient loop of the game as the game does at
// start-up, writes each as DIR/<name>.wav (16-bit mono) and prints one JSON line of levels per sound:
// length, peak and rms (also in dBFS), clipped samples, how softly it starts and ends, and the jump
// where a loop wraps. Without --out it only prints the levels.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLevels.h"
#include "engine/audio/WavFile.h"
#include "game/sound/SoundBank.h"

namespace {

// Rounded to a whole number of steps, divided last so that 0.1 prints as 0.1.
double Round(double v, double step) { return std::round(v / step) / std::round(1.0 / step); }
double Decibels(float level) { return level > 0 ? Round(20.0 * std::log10(level), 0.1) : -200.0; }

bool Report(const std::string& kind, const std::string& name, const engine::audio::AudioClip& clip,
            const std::string& out) {
  const engine::audio::ClipLevels levels = engine::audio::MeasureLevels(clip);
  nlohmann::ordered_json line{{"kind", kind},
                              {"name", name},
                              {"seconds", Round(levels.seconds, 1e-3)},
                              {"peak", Round(levels.peak, 1e-4)},
                              {"peakDb", Decibels(levels.peak)},
                              {"rms", Round(levels.rms, 1e-4)},
                              {"rmsDb", Decibels(levels.rms)},
                              {"clipped", levels.clipped},
                              {"startLevel", Round(levels.startLevel, 1e-4)},
                              {"attackMs", Round(levels.attackSeconds * 1000.0, 0.1)},
                              {"endLevel", Round(levels.endLevel, 1e-4)},
                              {"loopSeam", Round(levels.loopSeam, 1e-4)},
                              {"largestStep", Round(levels.largestStep, 1e-4)}};
  if (!out.empty()) {
    const std::string path = out + "/" + name + ".wav";
    std::string error;
    if (!engine::audio::WriteWav(path, clip, error)) {
      std::cerr << "soundgen: cannot write " << path << ": " << error << "\n";
      return false;
    }
    line["file"] = path;
  }
  std::cout << line.dump() << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--help") {
      std::cout << "usage: soundgen [--out DIR]\n";
      return 0;
    } else {
      std::cerr << "soundgen: unknown argument " << arg << " (usage: soundgen [--out DIR])\n";
      return 2;
    }
  }
  if (!out.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
      std::cerr << "soundgen: cannot make the folder " << out << ": " << ec.message() << "\n";
      return 1;
    }
  }
  bool ok = true;
  for (pellora::SoundEffect effect : pellora::kAllSoundEffects)
    ok = Report("effect", pellora::ToString(effect), pellora::SoundBank::MakeEffect(effect), out) && ok;
  for (pellora::Ambience ambience : pellora::kAllAmbiences)
    ok = Report("ambience", std::string("ambience-") + pellora::ToString(ambience),
                pellora::SoundBank::MakeAmbience(ambience), out) && ok;
  return ok ? 0 : 1;
}
