/*
 * Gathers arrow-key presses and hands them out frame by frame, so a tap shorter than a frame is
 * still seen. Setting or reading a known key latches first, and the first such call in a frame
 * moves the gathered presses into that frame's arrays.
 */
#include "game/player/KeyboardInput.h"

#include "engine/core/Time.h"

namespace pellora::PrototypeTemplate {

namespace {
std::size_t IndexOf(KeyCode key) {
  return static_cast<std::size_t>(key);
}
bool Known(KeyCode key) {
  return IndexOf(key) < 4;
}
}  // namespace

void KeyboardInput::SetKey(KeyCode key, bool held) {
  if (!Known(key)) return;
  // The press is recorded after the latch: GetKey sees it at once through held_, GetKeyDown from
  // the next latched frame.
  Latch();
  const std::size_t i = IndexOf(key);
  if (held && !held_[i]) pressedSinceLatch_[i] = true;
  held_[i] = held;
}

bool KeyboardInput::GetKey(KeyCode key) {
  if (!Known(key)) return false;
  Latch();
  return held_[IndexOf(key)] || heldThisFrame_[IndexOf(key)];
}

bool KeyboardInput::GetKeyDown(KeyCode key) {
  if (!Known(key)) return false;
  Latch();
  return downThisFrame_[IndexOf(key)];
}

// The first look in a frame takes over the presses seen since the previous frame's look.
void KeyboardInput::Latch() {
  const std::int64_t frame = engine::Time::FrameCount();
  if (frame == latchedFrame_) return;
  latchedFrame_ = frame;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    downThisFrame_[i] = pressedSinceLatch_[i];
    heldThisFrame_[i] = held_[i] || pressedSinceLatch_[i];
    pressedSinceLatch_[i] = false;
  }
}

}  // namespace pellora::PrototypeTemplate
