// The game program: the window build (to come) and the headless runner used by tests and tools.
#include <iostream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = pellora::app::ParseOptions(args, error);
  if (!options) {
    std::cerr << "pellora: " << error << "\n" << pellora::app::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << pellora::app::Usage();
    return 0;
  }
  if (options->quiet || options->json) engine::Log::SetConsoleMinimum(engine::LogType::Error);
  if (!options->dataDir.empty()) engine::platform::DataFolder::SetPersistentDataPath(options->dataDir);

  if (!options->headless) {
    std::cerr << "pellora: the window build is not available yet; running headless\n";
  }
  return pellora::app::RunHeadless(*options, std::cout);
}
