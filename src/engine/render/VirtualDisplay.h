// A display for windows where there is none: when DISPLAY is unset (or names a local display whose server
// is gone), starts a private X server without a screen (Xvfb, from the installed package) on a free
// display number, points DISPLAY at it and stops it again when destroyed. Tests, benchmarks and
// `--screenshot` runs use it to draw under CI.
#pragma once

#include <sys/types.h>
#include <memory>
#include <string>

namespace engine {

class VirtualDisplay {
 public:
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // A display to open windows on: the current one when DISPLAY is set (nothing is started), else a new
  // Xvfb of the given screen size. Null, with the reason in `why`, when there is neither.
  static std::unique_ptr<VirtualDisplay> Ensure(std::string* why = nullptr, int width = 1280,
                                                int height = 720);
  // The X server program looked for, or "" when it is not installed.
  static std::string FindXvfb();

  const std::string& display() const { return display_; }
  // Whether this object started (and will stop) the server.
  bool started() const { return pid_ > 0; }

 private:
  VirtualDisplay() = default;

  std::string display_;
  std::string previous_;  // the dead DISPLAY replaced, restored at the end
  pid_t pid_ = -1;
};

}  // namespace engine
