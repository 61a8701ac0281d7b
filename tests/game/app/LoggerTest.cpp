/*
 * Checks how the logger tags, colours, filters and levels its messages. The format helpers are
 * tested on plain strings, then whole Logger::Log calls are read back through a LogCapture set up
 * before them. Together they fix the path of a message: the tag filter decides whether it goes on,
 * the tag prefix is added, and the colour markup goes around the result for verbose messages
 * alone.
 */
#include "game/app/Logger.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/CaseName.h"

namespace pellora {
namespace {

using engine::LogCapture;
using engine::LogType;

// Every test starts and ends with an empty tag filter.
class LoggerTest : public ::testing::Test {
 protected:
  // The filter is static state that outlives a test, so a list left behind would drop messages in
  // whichever test runs next.
  void SetUp() override { LoggerPrefs::LogTagsToDisplay.clear(); }
  void TearDown() override { LoggerPrefs::LogTagsToDisplay.clear(); }
};

TEST_F(LoggerTest, LogLevelValues) {
  // The numbers matter as well as the names: a later test casts 3 and -1 to get levels just
  // outside this range.
  EXPECT_EQ(static_cast<int>(LogLevel::Verbose), 0);
  EXPECT_EQ(static_cast<int>(LogLevel::Warning), 1);
  EXPECT_EQ(static_cast<int>(LogLevel::Error), 2);
}

TEST_F(LoggerTest, SettingsInUse) {
  EXPECT_EQ(logger_settings::kGameCoordinator.Tag, "GameCoordinator");
  EXPECT_EQ(ToHexRGBA(logger_settings::kGameCoordinator.Color), "FF9337FF");
  EXPECT_EQ(logger_settings::kSession.Tag, "Session");
  EXPECT_EQ(ToHexRGBA(logger_settings::kSession.Color), "28CB29FF");
  // Settings built from a tag alone fall back to opaque white.
  EXPECT_EQ(LoggerSettings("Tag").Color, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

struct HexCase {
  glm::vec4 color;
  const char* hex;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HexCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.hex; }

class LoggerHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(LoggerHex, ColourAsEightUppercaseDigits) { EXPECT_EQ(ToHexRGBA(GetParam().color), GetParam().hex); }

// Each channel is clamped to 0..1, scaled by 255 and rounded to a byte: 0.5764706 * 255 is 147,
// hex 93. A NaN channel becomes 00 and leaves the other three as they are.
INSTANTIATE_TEST_SUITE_P(
    Colours, LoggerHex,
    ::testing::Values(HexCase{{1, 1, 1, 1}, "FFFFFFFF"}, HexCase{{0, 0, 0, 0}, "00000000"},
                      HexCase{{1, 0.5764706f, 0.21568628f, 1}, "FF9337FF"},
                      HexCase{{0.15686275f, 0.79607844f, 0.16078432f, 1}, "28CB29FF"},
                      HexCase{{0.5f, 0.25f, 0.75f, 0.1f}, "8040BF1A"},  // 127.5 -> 128 (even), 63.75, 191.25, 25.5 -> 26
                      HexCase{{2.0f, -1.0f, 1.0f / 255.0f, 10.0f / 255.0f}, "FF00010A"},  // clamped; small values
                      HexCase{{std::numeric_limits<float>::quiet_NaN(), 1, 1, 1}, "00FFFFFF"}),
    [](const auto& testInfo) { return testing_support::CaseName(testInfo.index, testInfo.param.hex); });

TEST_F(LoggerTest, FormatWithTag) {
  EXPECT_EQ(Logger::FormatWithTag("Session starts pinging.", "Session"), "[Zorvik][Session] Session starts pinging.");
  // An empty tag drops its brackets too, while an empty message keeps the space after the prefix.
  EXPECT_EQ(Logger::FormatWithTag("text", ""), "[Zorvik] text");
  EXPECT_EQ(Logger::FormatWithTag("", "T"), "[Zorvik][T] ");
}

TEST_F(LoggerTest, FormatWithColor) {
  // An empty colour means no markup at all, not a tag with an empty value.
  EXPECT_EQ(Logger::FormatWithColor("text", ""), "text");
  EXPECT_EQ(Logger::FormatWithColor("text", "FF9337FF"), "<color=#FF9337FF>text</color>");
}

TEST_F(LoggerTest, FormatLog) {
  // The tag goes on first and the colour around it, so the prefix is coloured along with the text.
  EXPECT_EQ(Logger::FormatLog("pause_level", "GameCoordinator", "FF9337FF"),
            "<color=#FF9337FF>[Zorvik][GameCoordinator] pause_level</color>");
  EXPECT_EQ(Logger::FormatLog("x", "", ""), "[Zorvik] x");
}

// A verbose message of the coordinator: an information line, coloured.
TEST_F(LoggerTest, VerboseCoordinatorMessageIsColoured) {
  LogCapture log;
  Logger::Log("pause_level", LogLevel::Verbose, logger_settings::kGameCoordinator);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Info);
  EXPECT_EQ(log.Entries()[0].message, "<color=#FF9337FF>[Zorvik][GameCoordinator] pause_level</color>");
}

TEST_F(LoggerTest, ErrorsAndWarningsAreTaggedNotColoured) {
  LogCapture log;
  Logger::Log("bad", LogLevel::Error, logger_settings::kSession);
  Logger::Log(std::string("careful"), LogLevel::Warning, logger_settings::kSession);
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_EQ(log.Entries()[0].message, "[Zorvik][Session] bad");
  EXPECT_EQ(log.Entries()[1].type, LogType::Warning);
  EXPECT_EQ(log.Entries()[1].message, "[Zorvik][Session] careful");
}

TEST_F(LoggerTest, AnyOtherLevelLogsNothing) {
  LogCapture log;
  Logger::Log("x", static_cast<LogLevel>(3), logger_settings::kSession);
  Logger::Log("x", static_cast<LogLevel>(-1));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LoggerTest, WithoutSettingsTheTagIsEmptyAndTheColourWhite) {
  LogCapture log;
  Logger::Log("hello", LogLevel::Verbose);
  // The default white shows up only in the verbose line; an error stays free of markup here too.
  Logger::Log(42, LogLevel::Error);  // the message's text form
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "<color=#FFFFFFFF>[Zorvik] hello</color>");
  EXPECT_EQ(log.Entries()[1].message, "[Zorvik] 42");
}

// With only "Session" to display, coordinator messages are dropped and session messages shown.
TEST_F(LoggerTest, TagFilterKeepsOnlyListedTags) {
  LoggerPrefs::LogTagsToDisplay = {"Session"};
  EXPECT_TRUE(Logger::ShouldDisplayLog("Session"));
  EXPECT_FALSE(Logger::ShouldDisplayLog("GameCoordinator"));
  // An untagged message counts as not listed, so any non-empty filter hides it.
  EXPECT_FALSE(Logger::ShouldDisplayLog(""));

  LogCapture log;
  // Nine calls, of which the three session ones get through. The filter applies to errors as well,
  // so a hidden tag hides its errors.
  for (LogLevel level : {LogLevel::Verbose, LogLevel::Warning, LogLevel::Error}) {
    Logger::Log("coordinator", level, logger_settings::kGameCoordinator);
    Logger::Log("session", level, logger_settings::kSession);
    Logger::Log("untagged", level);
  }
  std::vector<std::string> messages;
  for (const auto& entry : log.Entries()) messages.push_back(entry.message);
  // The verbose line comes first and is the only coloured one; comparing whole vectors checks
  // count, order and text at once.
  EXPECT_EQ(messages, (std::vector<std::string>{"<color=#28CB29FF>[Zorvik][Session] session</color>",
                                                "[Zorvik][Session] session", "[Zorvik][Session] session"}));
}

TEST_F(LoggerTest, AnEmptyFilterShowsEveryTag) {
  // An empty list switches filtering off; it does not mean that nothing is listed.
  EXPECT_TRUE(Logger::ShouldDisplayLog("Anything"));
  EXPECT_TRUE(Logger::ShouldDisplayLog(""));
}

}  // namespace
}  // namespace pellora
