// The command line of the game program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellora::app {

struct Options {
  bool headless = false;
  bool json = false;
  bool quiet = false;
  double seconds = 60;
  bool secondsGiven = false;
  std::string dataDir;
  bool help = false;
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace pellora::app
