// The browser build has no X server to start: the page's canvas is the display.
#include "engine/render/VirtualDisplay.h"

namespace engine {

VirtualDisplay::~VirtualDisplay() = default;

std::unique_ptr<VirtualDisplay> VirtualDisplay::Ensure(std::string* why, int, int) {
  if (why != nullptr) *why = "a page draws on its canvas; there is no X server in a browser";
  return nullptr;
}

std::string VirtualDisplay::FindXvfb() {
  return {};
}

}  // namespace engine
