// A component that tells a plain-object service when the application quits, so that the service can
// save what only lives in memory. Added to the service's host object; the service clears the callback
// when it goes away first.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"

namespace pellora {

class ApplicationQuitRelay : public engine::Component {
 public:
  explicit ApplicationQuitRelay(std::function<void()> callback) : onQuit(std::move(callback)) {}

  void OnApplicationQuit() override {
    if (onQuit) onQuit();
  }

  std::function<void()> onQuit;
};

}  // namespace pellora
