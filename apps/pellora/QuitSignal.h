// Ctrl-C (SIGINT) and SIGTERM ask the game to quit as closing the window does: the runners stop at the
// end of the frame and go through the application-quit path, so the quit-time saves run. A second signal
// while quitting ends the program at once (the handlers are installed for one delivery).
#pragma once

namespace pellora::app {

// Installs the handlers; call once, before the game starts.
void InstallQuitSignalHandlers();
// The signal that asked to quit, or 0.
int QuitSignal();
// "SIGINT", "SIGTERM" or the number.
const char* QuitSignalName(int signal);

}  // namespace pellora::app
