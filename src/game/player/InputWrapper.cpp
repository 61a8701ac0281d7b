/*
 * Answers the template's pointer queries from one PointerFrames record per runtime. Each query
 * fetches the record through Frames, which first lets it look at the interface input. Touch edges
 * come from comparing the state of this look with that of the one before. Without a runtime the
 * queries return false or a zero position.
 */
#include "game/player/InputWrapper.h"

#include <cstdint>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/UiInput.h"

namespace pellora::PrototypeTemplate {

namespace {

// Pointer 0 as seen at the first look of each frame, per runtime.
struct PointerFrames {
  explicit PointerFrames(engine::Runtime& owner) : runtime(owner) {}

  void Look() {
    const std::int64_t frame = engine::Time::FrameCount();
    // One look a frame: a second would copy isDown into wasDown, and a touch start seen by the
    // first query would be gone for the next.
    if (frame == lookedFrame) return;
    lookedFrame = frame;
    wasDown = isDown;
    engine::UiInput* input = runtime.FindSystem<engine::UiInput>();
    if (input != nullptr) _eventSystemActivated = true;
    // Without an interface input the pointer reads as up, so losing the input during a touch shows
    // as its end.
    isDown = input != nullptr && input->IsPointerDown(0);
    if (input != nullptr) {
      // When no position is reported the last one is kept, so a touch that has just ended can
      // still be located.
      if (std::optional<glm::vec2> p = input->pointerPosition(0)) position = *p;
    }
  }

  engine::Runtime& runtime;
  // Starts at -1 so that a first look at frame 0 is not skipped.
  std::int64_t lookedFrame = -1;
  bool wasDown = false;
  bool isDown = false;
  glm::vec2 position{0, 0};
  bool _eventSystemActivated = false;
};

PointerFrames* Frames() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  PointerFrames& frames = runtime->System<PointerFrames>();
  frames.Look();
  return &frames;
}

}  // namespace

glm::vec2 InputWrapper::Position() {
  PointerFrames* f = Frames();
  return f != nullptr ? f->position : glm::vec2(0, 0);
}

bool InputWrapper::TouchStart() {
  PointerFrames* f = Frames();
  return f != nullptr && f->isDown && !f->wasDown;
}

bool InputWrapper::Touching() {
  PointerFrames* f = Frames();
  return f != nullptr && f->isDown;
}

bool InputWrapper::TouchEnd() {
  PointerFrames* f = Frames();
  return f != nullptr && !f->isDown && f->wasDown;
}

bool InputWrapper::OverUiElements() {
  PointerFrames* f = Frames();
  // The flag stays set once an input has been found, so the input is looked up again and tested
  // for null below.
  if (f == nullptr || !f->_eventSystemActivated) return false;
  engine::UiInput* input = f->runtime.FindSystem<engine::UiInput>();
  return input != nullptr && input->IsPointerOverUi(f->position);
}

}  // namespace pellora::PrototypeTemplate
