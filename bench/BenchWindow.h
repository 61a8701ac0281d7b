// The one 1280x720 window a drawing benchmark program draws into, on a private Xvfb when there is no
// display; created on first use and kept for the whole program. Null, with the reason in `why`, when
// there is no way to open one.
#pragma once

#include <memory>
#include <string>

#include "engine/render/VirtualDisplay.h"
#include "engine/render/Window.h"

namespace bench {

inline engine::Window* SharedWindow(std::string& why, const char* title) {
  static std::unique_ptr<engine::VirtualDisplay> display;
  static std::unique_ptr<engine::Window> window;
  static std::string failure;
  if (!window && failure.empty()) {
    display = engine::VirtualDisplay::Ensure(&failure, 1280, 720);
    if (display) {
      engine::WindowSettings s;
      s.width = 1280;
      s.height = 720;
      s.vsync = false;
      s.title = title;
      window = engine::Window::Create(s, &failure);
    }
    if (!window && failure.empty()) failure = "no window";
  }
  why = failure;
  return window.get();
}

}  // namespace bench
