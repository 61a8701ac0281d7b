// The tagged logger of the application services (game coordinator, session).
//
// Lines go to the engine log: errors and warnings as "[Zorvik][Tag] text", verbose lines as
// information wrapped in an editor colour tag, "<color=#RRGGBBAA>[Zorvik][Tag] text</color>".
// LoggerPrefs::LogTagsToDisplay, when not empty, restricts the output to the tags it lists.
#pragma once

#include <fmt/format.h>

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pellora {

enum class LogLevel { Verbose = 0, Warning = 1, Error = 2 };

struct LoggerSettings {
  // Only a tag: the colour is white.
  explicit LoggerSettings(std::string tag) : Tag(std::move(tag)) {}
  LoggerSettings(std::string tag, glm::vec4 color) : Tag(std::move(tag)), Color(color) {}

  std::string Tag;
  glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA
};

// The settings in use.
namespace logger_settings {
// "GameCoordinator", FF9337FF.
inline const LoggerSettings kGameCoordinator{"GameCoordinator", {1.0f, 0.5764706f, 0.21568628f, 1.0f}};
// "Session", 28CB29FF.
inline const LoggerSettings kSession{"Session", {0.15686275f, 0.79607844f, 0.16078432f, 1.0f}};
}  // namespace logger_settings

struct LoggerPrefs {
  // Tags to show; empty (the start) shows every tag. Main thread only.
  static inline std::vector<std::string> LogTagsToDisplay;
};

// The colour as eight uppercase hexadecimal digits RRGGBBAA: each channel clamped to [0, 1], times 255,
// rounded to the nearest integer (halves to even, as the engine's colour utility does); NaN gives 00.
std::string ToHexRGBA(const glm::vec4& color);

class Logger {
 public:
  // `message` is anything with a text form: strings, numbers, or a type fmt can format.
  template <typename T>
  static void Log(const T& message, LogLevel logLevel, const LoggerSettings& settings) {
    LogText(ToText(message), logLevel, settings.Tag, settings.Color);
  }
  // An empty tag and white.
  template <typename T>
  static void Log(const T& message, LogLevel logLevel) {
    LogText(ToText(message), logLevel, std::string_view(), glm::vec4(1.0f));
  }

  // False when LogTagsToDisplay is not empty and does not hold `tag`.
  static bool ShouldDisplayLog(std::string_view tag);
  // "[Zorvik]" + ("[" + tag + "]" when the tag is not empty) + " " + log.
  static std::string FormatWithTag(std::string_view log, std::string_view tag);
  // `log` unchanged when `color` is empty, otherwise "<color=#" + color + ">" + log + "</color>".
  static std::string FormatWithColor(std::string_view log, std::string_view color);
  // FormatWithColor(FormatWithTag(log, tag), color).
  static std::string FormatLog(std::string_view log, std::string_view tag, std::string_view color);

 private:
  template <typename T>
  static std::string ToText(const T& message) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(message));
    } else {
      return fmt::format("{}", message);
    }
  }
  static void LogText(const std::string& text, LogLevel logLevel, std::string_view tag, const glm::vec4& color);
};

}  // namespace pellora
