#include "engine/core/ConsoleMarkup.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The escape that sets the colour of "#RRGGBB" or "#RRGGBBAA" (the alpha has no terminal meaning);
// nothing for any other value (a colour name, a malformed code).
std::optional<std::string> ColourEscape(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(value[1 + 2 * i]);
    const int low = HexDigit(value[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    rgb[i] = high * 16 + low;
  }
  if (value.size() == 9 && (HexDigit(value[7]) < 0 || HexDigit(value[8]) < 0)) return std::nullopt;
  char escape[32];
  std::snprintf(escape, sizeof escape, "\x1b[38;2;%d;%d;%dm", rgb[0], rgb[1], rgb[2]);
  return std::string(escape);
}

}  // namespace

std::string ConsoleText(std::string_view message, bool terminal) {
  std::string out;
  out.reserve(message.size() + 16);
  // The colours open at each point, so that closing an inner tag restores the outer colour.
  std::vector<std::string> open;
  std::size_t i = 0;
  while (i < message.size()) {
    if (message.compare(i, kOpen.size(), kOpen) == 0) {
      const std::size_t end = message.find('>', i + kOpen.size());
      if (end != std::string_view::npos) {
        const std::string_view value = message.substr(i + kOpen.size(), end - i - kOpen.size());
        const std::optional<std::string> escape = ColourEscape(value);
        open.push_back(escape.value_or(std::string()));
        if (terminal && escape) out += *escape;
        i = end + 1;
        continue;
      }
    } else if (message.compare(i, kClose.size(), kClose) == 0) {
      if (!open.empty()) open.pop_back();
      if (terminal) {
        out += "\x1b[0m";
        // Back to the enclosing colour, if any.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
          if (!it->empty()) {
            out += *it;
            break;
          }
        }
      }
      i += kClose.size();
      continue;
    }
    out += message[i];
    ++i;
  }
  // A tag left open must not colour what the terminal prints next.
  if (terminal && !open.empty()) out += "\x1b[0m";
  return out;
}

}  // namespace engine
