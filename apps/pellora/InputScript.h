// A recorded joystick script played instead of the bot (--input FILE): JSON lines of
//   {"t": 1.5, "touch": "down"}  {"t": 1.6, "touch": "move", "x": 1, "y": 0}  {"t": 4, "touch": "up"}
// in simulated seconds. While the finger is down the last direction is sent every frame, as the
// on-screen joystick does. Pointer lines press the screen itself, as a finger or the mouse does:
//   {"t": 2, "pointer": "down", "x": 1200, "y": 40}  (then "move" and "up" with their positions)
// in pixels of a 1280x720 screen with the origin at the top left, as in a screenshot; they reach the
// interface (a button under the point takes the press) or, elsewhere, the floating joystick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class UiInput;
}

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
    bool pointer = false;    // a press on the screen at `position`, not a joystick call
    glm::vec2 position{0};   // pixels of the reference screen, from its top-left corner
  };
  static constexpr float kScreenWidth = 1280;
  static constexpr float kScreenHeight = 720;

  // The script of a file; nothing, with "line N: why" in `error`, when a line cannot be read.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);

  // Sends what is due by `now` (and, while down, the current direction). Pointer lines go to `ui`, scaled
  // from the reference screen to the screen's size; without one they are skipped.
  void Tick(IJoystickController& joystick, double now, engine::UiInput* ui = nullptr);

  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool down_ = false;
  glm::vec2 direction_{0};
};

}  // namespace pellora::app
