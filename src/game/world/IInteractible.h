// A place that reacts when the player comes within its radius and leaves it again; entity detection calls
// it on the component of the registered entity's object.
#pragma once

namespace pellora {

class IInteractible {
 public:
  virtual ~IInteractible() = default;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
};

}  // namespace pellora
