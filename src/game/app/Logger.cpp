/*
 * Builds tagged lines of text and hands them to the engine log. Both Log templates end in LogText,
 * which drops a line whose tag is filtered out and then picks the engine call by level; only
 * verbose lines pass through ToHexRGBA and FormatLog for their colour. The filter is read on every
 * call, so a change to it counts from the next line on.
 */
#include "game/app/Logger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace pellora {
namespace {

int ChannelByte(float channel) {
  // NaN has to go first: clamp would hand it back, and converting it to int is undefined.
  if (std::isnan(channel)) return 0;
  // For example 0.5764706 * 255 is about 147, which ToHexRGBA prints as 93.
  float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  return static_cast<int>(std::nearbyint(scaled));  // default rounding mode: to nearest, halves to even
}

}  // namespace

std::string ToHexRGBA(const glm::vec4& color) {
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b),
                     ChannelByte(color.a));
}

bool Logger::ShouldDisplayLog(std::string_view tag) {
  const auto& tags = LoggerPrefs::LogTagsToDisplay;
  // Once the list holds anything, lines without a tag are hidden too, unless the list has an empty
  // entry.
  return tags.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string Logger::FormatWithTag(std::string_view log, std::string_view tag) {
  std::string line = "[Zorvik]";
  if (!tag.empty()) {
    line += '[';
    line += tag;
    line += ']';
  }
  line += ' ';
  line += log;
  return line;
}

std::string Logger::FormatWithColor(std::string_view log, std::string_view color) {
  if (color.empty()) return std::string(log);
  return fmt::format("<color=#{}>{}</color>", color, log);
}

std::string Logger::FormatLog(std::string_view log, std::string_view tag, std::string_view color) {
  return FormatWithColor(FormatWithTag(log, tag), color);
}

void Logger::LogText(const std::string& text, LogLevel logLevel, std::string_view tag, const glm::vec4& color) {
  if (!ShouldDisplayLog(tag)) return;
  switch (logLevel) {
    case LogLevel::Error:
      engine::Log::Error(FormatWithTag(text, tag));
      break;
    case LogLevel::Warning:
      engine::Log::Warning(FormatWithTag(text, tag));
      break;
    case LogLevel::Verbose:
      engine::Log::Info(FormatLog(text, tag, ToHexRGBA(color)));
      break;
    default:  // any other level: nothing
      break;
  }
}

}  // namespace pellora
