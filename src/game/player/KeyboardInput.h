// The arrow keys, per runtime: the window build feeds key presses and releases with SetKey (the engine
// has no keyboard of its own yet); the template's keyboard joystick reads them through InputHelper.
// A press and release between two frames still counts as held, and as down, for the next frame.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
class Runtime;
}

namespace pellora::PrototypeTemplate {

enum class KeyCode : std::int32_t { LeftArrow = 0, RightArrow = 1, UpArrow = 2, DownArrow = 3 };

class KeyboardInput {
 public:
  explicit KeyboardInput(engine::Runtime& /*runtime*/) {}
  KeyboardInput(const KeyboardInput&) = delete;
  KeyboardInput& operator=(const KeyboardInput&) = delete;

  void SetKey(KeyCode key, bool held);
  // Held at some point this frame.
  bool GetKey(KeyCode key);
  // Went down this frame.
  bool GetKeyDown(KeyCode key);

 private:
  static constexpr std::size_t kKeyCount = 4;
  void Latch();

  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressedSinceLatch_{};
  std::array<bool, kKeyCount> heldThisFrame_{};
  std::array<bool, kKeyCount> downThisFrame_{};
  std::int64_t latchedFrame_ = -1;
};

}  // namespace pellora::PrototypeTemplate
