// Shows the consent dialog; the callback receives whether the player accepted.
#pragma once

#include <functional>

namespace pellora {

class IAdsGdprRender {
 public:
  virtual ~IAdsGdprRender() = default;
  virtual void DisplayGdpr(std::function<void(bool accepted)> completionCallback) = 0;
};

}  // namespace pellora
