// A recorded joystick script played instead of the bot (--input FILE): JSON lines of
//   {"t": 1.5, "touch": "down"}  {"t": 1.6, "touch": "move", "x": 1, "y": 0}  {"t": 4, "touch": "up"}
// in simulated seconds. While the finger is down the last direction is sent every frame, as the
// on-screen joystick does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace pellora {
class IJoystickController;
}

namespace pellora::app {

class InputScript {
 public:
  enum class Touch { Down, Move, Up };
  struct Step {
    double time = 0;
    Touch touch = Touch::Move;
    glm::vec2 direction{0};
  };

  // The script of a file; nothing, with "line N: why" in `error`, when a line cannot be read.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);

  // Sends what is due by `now` (and, while down, the current direction).
  void Tick(IJoystickController& joystick, double now);

  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool down_ = false;
  glm::vec2 direction_{0};
};

}  // namespace pellora::app
