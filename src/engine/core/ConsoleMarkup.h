// The console's view of a log line: the colour tags the game's texts carry (`<color=#RRGGBBAA>` …
// `</color>`, as the rich-text component reads them) become terminal colours when the console is a
// terminal, and are taken out otherwise. Sinks other than the console get the text unchanged.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `terminal`: translate the tags to 24-bit colour escapes; otherwise strip them. Other text, other tags
// included, is left as it stands.
std::string ConsoleText(std::string_view message, bool terminal);

}  // namespace engine
