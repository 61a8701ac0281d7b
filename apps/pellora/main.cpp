// The game program: the window build, and the headless runner used by tests and tools.
#include <iostream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Journey.h"
#include "Options.h"
#include "QuitSignal.h"
#include "WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

int main(int argc, char** argv) {
  // Starts at argv + 1 to leave out the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = pellora::app::ParseOptions(args, error);
  // A refused argument is one line; the usage only on request.
  if (!options) {
    std::cerr << "pellora: " << error << " (pellora --help lists the options)\n";
    // Status 2 marks a command line or option file that was refused, before anything is started.
    return 2;
  }
  if (options->help) {
    std::cout << pellora::app::Usage() << pellora::app::kAdsUsage;
    return 0;
  }
  if (!pellora::app::CheckOptionFiles(*options, error)) {
    std::cerr << "pellora: " << error << "\n";
    return 2;
  }
  pellora::app::InstallQuitSignalHandlers();
  if (options->quiet || options->json) engine::Log::SetConsoleMinimum(engine::LogType::Error);
  // Set before any of the runners below starts, so that they all see the chosen folder.
  if (!options->dataDir.empty()) engine::platform::DataFolder::SetPersistentDataPath(options->dataDir);

  // The order of these tests decides which mode wins: a journey comes before a screenshot, and a
  // screenshot before the headless flag. A screenshot therefore goes to the window runner even
  // with headless set, and without asking HasDisplay first.
  if (options->journey) return pellora::app::RunJourney(*options, args, std::cout);
  if (!options->screenshot.empty()) return pellora::app::RunWindow(*options, std::cout);
  if (!options->headless) {
    if (pellora::app::HasDisplay()) return pellora::app::RunWindow(*options, std::cout);
    std::cerr << "pellora: no display (DISPLAY is unset); running headless. To see the game without a "
                 "display: pellora --screenshot shot.png --seconds 20\n";
  }
  return pellora::app::RunHeadless(*options, std::cout);
}
