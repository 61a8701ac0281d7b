/*
 * Runs a touch state machine as a sequence on the host component. The constructor starts the loop,
 * TouchStep reads the input each frame and calls the hooks, and the destructor stops the loop.
 */
#include "game/player/TouchControllerImpl.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "game/player/InputWrapper.h"

namespace pellora::PrototypeTemplate {

namespace {
engine::Component* RequireHost(engine::Component* host) {
  if (host == nullptr) throw std::invalid_argument("A touch controller needs a host component");
  return host;
}
}  // namespace

TouchControllerImpl::TouchControllerImpl(engine::Component* host, OwnLoop) : host_(RequireHost(host)) {}

TouchControllerImpl::TouchControllerImpl(engine::Component* host) : host_(RequireHost(host)) {
  StartLoop(TouchLoop(this));
}

TouchControllerImpl::~TouchControllerImpl() {
  // The loop holds a plain pointer to this controller and must not resume after it is gone.
  loop_.Stop();
}

void TouchControllerImpl::StartLoop(engine::Sequence loop) {
  loop_ = host_->StartSequence(std::move(loop));
}

// Waits a frame first: the hooks are virtual and the derived controller is not built yet.
engine::Sequence TouchControllerImpl::TouchLoop(TouchControllerImpl* self) {
  for (;;) {
    co_await engine::NextFrame();
    self->TouchStep();
  }
}

void TouchControllerImpl::TouchStep() {
  // A press over the interface leaves _touching false, so its release is ignored too. A press and
  // release seen in one frame still call all three hooks in order.
  if (InputWrapper::TouchStart() && !InputWrapper::OverUiElements()) {
    _touching = true;
    DoOnTouchStart();
  }
  if (_touching) DoOnTouching();
  if (InputWrapper::TouchEnd() && _touching) {
    _touching = false;
    DoOnTouchEnd();
  }
}

}  // namespace pellora::PrototypeTemplate
