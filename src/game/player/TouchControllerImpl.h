// Base of the prototype template's touch controllers: a loop on a host component that, once per frame
// from the frame after construction, turns the pointer's presses (not those over interface elements)
// into start, touching and end hooks. By default the hooks raise the three events; the variants override
// them. The loop ends with the host, or when the controller is destroyed.
#pragma once

#include "engine/core/Sequence.h"
#include "game/player/ITouchController.h"

namespace engine {
class Component;
}

namespace pellora::PrototypeTemplate {

class TouchControllerImpl : public virtual ITouchController {
 public:
  // Throws std::invalid_argument without a host.
  explicit TouchControllerImpl(engine::Component* host);
  ~TouchControllerImpl() override;
  TouchControllerImpl(const TouchControllerImpl&) = delete;
  TouchControllerImpl& operator=(const TouchControllerImpl&) = delete;

  bool IsTouching() const { return _touching; }

 protected:
  // For controllers that run a loop of their own instead of the touch loop.
  struct OwnLoop {};
  TouchControllerImpl(engine::Component* host, OwnLoop);
  void StartLoop(engine::Sequence loop);

  virtual void DoOnTouchStart() { CallOnTouchStart(); }
  virtual void DoOnTouching() { CallOnTouching(); }
  virtual void DoOnTouchEnd() { CallOnTouchEnd(); }
  void CallOnTouchStart() { OnTouchStart.Invoke(); }
  void CallOnTouching() { OnTouching.Invoke(); }
  void CallOnTouchEnd() { OnTouchEnd.Invoke(); }

  engine::Component& host() const { return *host_; }

  bool _touching = false;

 private:
  static engine::Sequence TouchLoop(TouchControllerImpl* self);
  void TouchStep();

  engine::Component* host_ = nullptr;
  engine::SequenceHandle loop_;
};

}  // namespace pellora::PrototypeTemplate
