// Save files that could not be read whole are copied aside before the game writes over them, so that a
// player's progress is never lost without a copy: `World_0.data` goes to `World_0.data.damaged`, the
// copy before it to `World_0.data.damaged.1` and so on; the last `kKept` copies are kept. The copies made
// (or found already made) in this run are listed for the runner's summary.
#pragma once

#include <string>
#include <vector>

namespace engine::platform {

class DamagedFiles {
 public:
  static constexpr int kKept = 3;

  // Copies the file at `path` aside and returns the copy's path. When the newest copy already holds the
  // same bytes (the same damage met again at the next start) nothing is copied and that copy is
  // returned. Empty, with `error`, when the copy cannot be made.
  static std::string KeepAside(const std::string& path, std::string* error = nullptr);
  // The copies of this run, each once, in the order they were met.
  static std::vector<std::string> KeptThisRun();
  static void ForgetForTests();
};

}  // namespace engine::platform
