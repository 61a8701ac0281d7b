// Plays the game in a window: the same session as the headless runner, drawn after every frame from the
// main camera, which starts above the open tiles. Real frame times drive the game; Escape or the close
// button quits through the runtime (so the saves on quit run); the arrow keys move the camera. With
// --screenshot it runs the simulated seconds at the fixed frame rate instead, saves the last frame as a
// PNG and exits, on a private X server when there is no display.
#pragma once

#include <iosfwd>

#include "Options.h"

namespace pellora::app {

int RunWindow(const Options& options, std::ostream& out);

// Whether a window can open on the current display (DISPLAY is set).
bool HasDisplay();

}  // namespace pellora::app
