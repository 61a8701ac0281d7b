/*
 * Checks how label markup becomes a list of runs, each a piece of text, a sprite or a line break
 * with an optional colour and a size multiplier. The first group of tests calls the parser
 * directly with tables of well-formed, malformed and arbitrary input. The second goes through the
 * text component, which fetches runs on demand, reuses them until something relevant changes, and
 * combines them with the label's own colour and font size.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace engine {

// Readable failures for run tables (found by argument lookup, so outside the unnamed namespace).
inline void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "{kind " << static_cast<int>(r.kind) << ", \"" << r.text << "\", ";
  if (r.color) {
    *os << "rgba(" << r.color->r << "," << r.color->g << "," << r.color->b << "," << r.color->a << ")";
  } else {
    *os << "no colour";
  }
  *os << ", x" << r.sizeMultiplier << "}";
}

namespace {

constexpr TextRunKind T = TextRunKind::Text;
constexpr TextRunKind S = TextRunKind::Sprite;
constexpr TextRunKind BR = TextRunKind::LineBreak;
// A run without a colour takes the label's, which differs from a run explicitly coloured like it.
const std::optional<glm::vec4> kNone;
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kOrange{1, 0x93 / 255.0f, 0x37 / 255.0f, 1};
const glm::vec4 kBlueHalf{0, 0, 1, 0x80 / 255.0f};

struct Case {
  const char* name;
  std::string input;
  std::vector<TextRun> expected;
};

// Kind, text and the presence of a colour must match exactly. Only the numbers get a tolerance, as
// multipliers and colour channels come from divisions.
bool Near(const TextRun& a, const TextRun& b) {
  // Because presence is compared here, the last line can read b's colour whenever a has one.
  if (a.kind != b.kind || a.text != b.text || a.color.has_value() != b.color.has_value()) return false;
  if (std::abs(a.sizeMultiplier - b.sizeMultiplier) > 1e-5f) return false;
  return !a.color || glm::all(glm::lessThan(glm::abs(*a.color - *b.color), glm::vec4(1e-5f)));
}

// Parsed at a font size of 40, so that absolute sizes read as simple multipliers.
TEST(RichText, ParsesTheTagsLabelsUse) {
  // At a font size of 40, 24 gives 24 / 40 = 0.6, +10 gives 50 / 40 = 1.25 and -10 gives 30 / 40 =
  // 0.75. Percentages refer to the label's size and not to the enclosing tag, so 50% inside 200%
  // is 0.5. Colour and size nest separately: closing the colour in the crossed case leaves the
  // size at 1.25.
  const std::vector<Case> cases = {
      {"plain text is one run", "Wood 12", {{T, "Wood 12", kNone, 1}}},
      {"empty text has no runs", "", {}},
      {"objective counter",
       "<size=125%>12</size>/40<sprite name=Wood_Curved>",
       {{T, "12", kNone, 1.25f}, {T, "/40", kNone, 1}, {S, "Wood_Curved", kNone, 1}}},
      {"objective list line ends with a break",
       "<size=125%>1.5K</size>/2K<sprite name=Stone_Curved>\n",
       {{T, "1.5K", kNone, 1.25f}, {T, "/2K", kNone, 1}, {S, "Stone_Curved", kNone, 1}, {BR, "", kNone, 1}}},
      {"inventory line: sprite inside a size",
       "12<size=110%><sprite name=Wood></size>\n",
       {{T, "12", kNone, 1}, {S, "Wood", kNone, 1.1f}, {BR, "", kNone, 1}}},
      {"coloured log line",
       "<color=#FF9337FF>[Game] pause_level</color>",
       {{T, "[Game] pause_level", kOrange, 1}}},
      {"six-digit colour, then back to the label's colour",
       "<color=#FF0000>10</color> Wood",
       {{T, "10", kRed, 1}, {T, " Wood", kNone, 1}}},
      {"eight-digit colour carries alpha", "<color=#0000FF80>x", {{T, "x", kBlueHalf, 1}}},
      {"short colour and quoted value", "<color=\"#f00\">x", {{T, "x", kRed, 1}}},
      {"named colour, tag name in capitals", "<COLOR=yellow>y</COLOR>", {{T, "y", glm::vec4(1, 1, 0, 1), 1}}},
      {"nested colours restore the outer one",
       "<color=#FF0000>a<color=#0000FF80>b</color>c</color>d",
       {{T, "a", kRed, 1}, {T, "b", kBlueHalf, 1}, {T, "c", kRed, 1}, {T, "d", kNone, 1}}},
      {"nested sizes are of the label's size and restore the outer one",
       "<size=200%>a<size=50%>b</size>c</size>",
       {{T, "a", kNone, 2}, {T, "b", kNone, 0.5f}, {T, "c", kNone, 2}}},
      {"colour and size nest across each other",
       "<color=#FF0000><size=125%>a</color>b</size>",
       {{T, "a", kRed, 1.25f}, {T, "b", kNone, 1.25f}}},
      {"absolute and relative point sizes",
       "<size=24>a</size><size=20px>b</size><size=+10>c</size><size=-10>d",
       {{T, "a", kNone, 0.6f}, {T, "b", kNone, 0.5f}, {T, "c", kNone, 1.25f}, {T, "d", kNone, 0.75f}}},
      {"sprite inherits colour and size; quoted names may hold blanks",
       "<color=#FF0000><size=50%><sprite name=\"Gold Coin\"><sprite name='Gem'>",
       {{S, "Gold Coin", kRed, 0.5f}, {S, "Gem", kRed, 0.5f}}},
      {"unclosed tags last to the end",
       "<color=#FF0000><size=150%>a\nb",
       {{T, "a", kRed, 1.5f}, {BR, "", kRed, 1.5f}, {T, "b", kRed, 1.5f}}},
      {"stray closing tags are dropped", "</color>a</size>", {{T, "a", kNone, 1}}},
      {"escaped and real line breaks, <br>, carriage returns dropped",
       "a\\nb\r\nc<br>d",
       {{T, "a", kNone, 1},
        {BR, "", kNone, 1},
        {T, "b", kNone, 1},
        {BR, "", kNone, 1},
        {T, "c", kNone, 1},
        {BR, "", kNone, 1},
        {T, "d", kNone, 1}}},
      {"literal '<' in text", "1 < 2 and 3<4", {{T, "1 < 2 and 3<4", kNone, 1}}},
      {"'<' with no closing bracket", "a <color=#FF0000", {{T, "a <color=#FF0000", kNone, 1}}},
      {"a tag opening inside a broken one", "<<color=#FF0000>x", {{T, "<", kNone, 1}, {T, "x", kRed, 1}}},
      {"empty brackets stay", "<>", {{T, "<>", kNone, 1}}},
      {"unknown tags stay", "<b>bold</b>", {{T, "<b>bold</b>", kNone, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<TextRun> runs = ParseRichText(c.input, 40);
    bool same = runs.size() == c.expected.size();
    // Comparing the sizes first keeps the index within both lists, and the loop ends at the first
    // mismatch.
    for (std::size_t i = 0; same && i < runs.size(); ++i) same = Near(runs[i], c.expected[i]);
    EXPECT_TRUE(same) << c.name << ": " << testing::PrintToString(runs) << " expected "
                      << testing::PrintToString(c.expected);
  }
}

// A tag that fails in any detail is kept as literal text and has no effect on what follows.
// Colours with five or seven digits fail, as do a negative percentage, an exponent, an unknown
// unit, an unbalanced quote and a blank after the opening bracket.
TEST(RichText, MalformedTagsStayAsWritten) {
  const std::vector<std::string> malformed = {
      "<color=#GG0000>x",  "<color=#FF000>x",    "<color=#FF00000>x",  "<color=#>x",        "<color=>x",
      "<color=teal>x",     "<color=\"#FF0000>x", "<color=#FF0000\">x", "<size=abc>x",       "<size=%>x",
      "<size=-5%>x",       "<size=1e3>x",        "<size=12pt>x",       "<size=>x",          "<sprite name=>",
      "<sprite name=a b>", "<sprite=3>",         "<sprite>",           "<sprite name=\"a>", "<spritename=x>",
      "<sprite nam=x>",    "< color=#FF0000>x",  "<color #FF0000>x",
  };
  for (const std::string& input : malformed) {
    std::vector<TextRun> runs = ParseRichText(input, 40);
    // Stops here on a wrong count, because the checks below index the first run.
    ASSERT_EQ(runs.size(), 1u) << input;
    EXPECT_EQ(runs[0].kind, TextRunKind::Text) << input;
    // Brackets and the trailing x end up in the same run, so a rejected tag does not split the
    // text.
    EXPECT_EQ(runs[0].text, input) << input;
    EXPECT_FALSE(runs[0].color.has_value()) << input;
    EXPECT_EQ(runs[0].sizeMultiplier, 1.0f) << input;
  }
}

TEST(RichText, SurvivesArbitraryBytes) {
  // Every prefix of a tag-heavy string, and a string of brackets and quotes, parse without trouble.
  const std::string tricky = "<color=#FF0000><size=125%><sprite name=\"x\">\\n<</size>></color>'\"=<<>>";
  // Counts from 0 to the full length, so the empty string and the whole one are both tried. A font
  // size of 0 also exercises sizes that have nothing to be divided by. The results are dropped:
  // returning normally is the whole check.
  for (std::size_t n = 0; n <= tricky.size(); ++n) ParseRichText(tricky.substr(0, n), 0);
  std::string bytes;
  // Appending one by one keeps the zero byte inside the string, where a C string would end at it.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  std::vector<TextRun> runs = ParseRichText(bytes, 40);
  EXPECT_FALSE(runs.empty());
}

TEST(RichText, AbsoluteSizesNeedAFontSize) {
  // With no font size an absolute size cannot be relative to anything: it leaves the size alone.
  std::vector<TextRun> runs = ParseRichText("<size=24>a", 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].sizeMultiplier, 1.0f);
}

class TextLabel : public testing::Test {
 protected:
  // Must be declared before the label, whose initialiser creates its object in this runtime.
  Runtime runtime;
  Text* label = runtime.CreateScene("ui").CreateGameObject("label")->AddComponent<Text>();
};

// Parsing waits until the runs are asked for, and the result is then kept. Repeated reads and
// setting an equal string leave the count at 1, while a different string raises it to 2.
TEST_F(TextLabel, ParsesOnlyWhenTheTextChanges) {
  label->SetFontSize(40);
  label->SetText("<size=125%>1</size>/3<sprite name=Wood_Curved>");
  ASSERT_EQ(label->runs().size(), 3u);
  label->runs();
  label->SetText("<size=125%>1</size>/3<sprite name=Wood_Curved>");
  label->runs();
  EXPECT_EQ(label->parseCount(), 1u);

  label->SetText("<size=125%>2</size>/3<sprite name=Wood_Curved>");
  EXPECT_EQ(label->runs()[0].text, "2");
  EXPECT_EQ(label->parseCount(), 2u);

  // Absolute sizes follow the font size.
  label->SetText("<size=20>a");
  EXPECT_FLOAT_EQ(label->runs()[0].sizeMultiplier, 0.5f);
  // The stored multiplier depends on the font size, so this change must reach the next read even
  // though the text is the same: 20 / 80 = 0.25. Multiplied back by 80, the run still measures 20.
  label->SetFontSize(80);
  EXPECT_FLOAT_EQ(label->runs()[0].sizeMultiplier, 0.25f);
  EXPECT_FLOAT_EQ(label->RunFontSize(label->runs()[0]), 20.0f);
}

TEST_F(TextLabel, RunColoursKeepTheLabelsAlpha) {
  label->SetColor({0.2f, 0.2f, 0.2f, 0.5f});
  label->SetText("<color=#FF0000>a</color>b");
  const auto& runs = label->runs();
  ASSERT_EQ(runs.size(), 2u);
  // The tag supplies red, green and blue. Its six digits leave alpha at 1, so the 0.5 comes from
  // the label, and fading a label fades its coloured parts too.
  EXPECT_EQ(label->RunColor(runs[0]), glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(label->RunColor(runs[1]), glm::vec4(0.2f, 0.2f, 0.2f, 0.5f));
}

// Turning markup off stops tag parsing only. A newline still splits the text, giving text, break,
// text.
TEST_F(TextLabel, WithoutRichTextTagsShowAsWritten) {
  label->SetRichText(false);
  label->SetText("<color=#FF0000>a\nb");
  const auto& runs = label->runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "<color=#FF0000>a");
  EXPECT_EQ(runs[1].kind, TextRunKind::LineBreak);
  EXPECT_EQ(runs[2].text, "b");
}

}  // namespace
}  // namespace engine
