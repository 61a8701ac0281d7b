// Runs the game without a window: N simulated seconds at the fixed frame rate, as fast as the machine
// allows, then a summary for people or (with --json) for tools.
#pragma once

#include <iosfwd>

#include "Options.h"

namespace pellora::app {

int RunHeadless(const Options& options, std::ostream& out);

}  // namespace pellora::app
