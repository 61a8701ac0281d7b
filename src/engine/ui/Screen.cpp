/*
 * Keeps one process-wide record of the screen's size and safe area, which the static accessors
 * read and write without locking.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;

struct ScreenState {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  Rect safeArea{0, 0, kDefaultWidth, kDefaultHeight};
};

// Built on first use, so it is ready even for calls made during static initialisation.
ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() {
  return State().width;
}
int Screen::height() {
  return State().height;
}

void Screen::SetSize(int width, int height) {
  ScreenState& s = State();
  s.width = std::max(width, 0);
  s.height = std::max(height, 0);
  // A custom safe area must therefore be set after the size.
  s.safeArea = Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

Rect Screen::safeArea() {
  return State().safeArea;
}
void Screen::SetSafeArea(const Rect& area) {
  State().safeArea = area;
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace engine
