/*
 * Checks how colour tags in a message are shown on the console. ConsoleText turns them into
 * terminal colour codes when its second argument is true and removes them when it is false, while
 * a LogCapture gets the message with its tags untouched.
 */
#include "engine/core/ConsoleMarkup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

struct Case {
  const char* name;
  std::string message;
  std::string onTerminal;
  std::string elsewhere;
};

}  // namespace

TEST(ConsoleMarkup, ColourTagsBecomeTerminalColoursOrAreTakenOut) {
  // The hex digits become decimal parts: 28, CB and 29 give 40, 203 and 41. The last pair, FF,
  // does not appear in the code, so six and eight digits give the same form.
  const std::string green = "\x1b[38;2;40;203;41m";
  const std::string orange = "\x1b[38;2;255;147;55m";
  const std::string reset = "\x1b[0m";
  // A reset clears the colour altogether, so closing a nested tag has to write the outer colour
  // again, and a tag left open gets a reset at the end. A tag with no closing bracket stays as
  // plain text.
  for (const Case& c : {
           Case{"plain text", "[Zorvik] pause_level", "[Zorvik] pause_level", "[Zorvik] pause_level"},
           Case{"a verbose line", "<color=#28CB29FF>[Zorvik][Session] Session starts pinging</color>",
                green + "[Zorvik][Session] Session starts pinging" + reset, "[Zorvik][Session] Session starts pinging"},
           Case{"six digits", "a <color=#ff9337>b</color> c", "a " + orange + "b" + reset + " c", "a b c"},
           Case{"nested", "<color=#28CB29FF>x <color=#FF9337FF>y</color> z</color>",
                green + "x " + orange + "y" + reset + green + " z" + reset, "x y z"},
           Case{"left open", "<color=#28CB29FF>x", green + "x" + reset, "x"},
           Case{"a colour name", "<color=red>x</color>", "x" + reset, "x"},
           Case{"not a tag", "a < b <color=#28CB29FF", "a < b <color=#28CB29FF", "a < b <color=#28CB29FF"},
           Case{"other tags stay", "<sprite name=Wood> 5", "<sprite name=Wood> 5", "<sprite name=Wood> 5"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::ConsoleText(c.message, true), c.onTerminal);
    EXPECT_EQ(engine::ConsoleText(c.message, false), c.elsewhere);
  }
}

// Only the console changes the text: sinks (the log file, tests, the in-game console) get it as written.
TEST(ConsoleMarkup, SinksGetTheTextAsItWasLogged) {
  engine::LogCapture log;
  engine::Log::Info("<color=#28CB29FF>[Zorvik][Session] Session starts pinging</color>");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "<color=#28CB29FF>[Zorvik][Session] Session starts pinging</color>");
}
