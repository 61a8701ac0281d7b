// A screen of the template's window layer (currency counter, level progress, win and lose panels,
// tutorial hands, the transition splash): opened and closed through a small state machine whose changes
// are reported to listeners. No game code opens them; scenes carry them.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace pellora {

enum class WindowVisibilityStatus : std::int32_t { Opening = 0, Opened = 1, Closing = 2, Closed = 3 };

class IWindow {
 public:
  virtual ~IWindow() = default;
  virtual engine::Event<IWindow*>& OnVisibilityStatusChanged() = 0;
  virtual WindowVisibilityStatus VisibilityStatus() const = 0;
  virtual void Init() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace pellora
