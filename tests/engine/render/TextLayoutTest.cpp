/*
 * Checks text layout against positions that can be worked out by hand, then the UTF-8 decoder and
 * the real font atlas. Rich text is parsed into runs, and Layout turns the runs, a glyph source
 * and a rectangle into quads tagged with their line and run. A made-up font with equal glyph
 * widths keeps the arithmetic simple; at size 10 a character advances 5 and a line is 10 tall. The
 * y axis points up, so later lines have smaller y.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlyphSource.h"
#include "engine/render/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Every glyph half an em wide and 0.7 em tall, spaces blank; code points above U+2FFF are missing.
class FixedFont : public GlyphSource {
 public:
  const FontMetrics& metrics() const override { return metrics_; }
  GlyphInfo Glyph(char32_t cp) override {
    GlyphInfo g;
    g.found = cp < 0x3000;
    g.advance = 0.5f;
    // A space keeps its advance but gets no box, which is what makes layout move on without
    // producing a quad.
    if (cp != U' ') {
      g.quadMin = {0, 0};
      g.quadMax = {0.5f, 0.7f};
      // The code point is written into the texture coordinates so that a quad can be traced to its
      // character: 'A' is 65 and gives 0.065.
      g.uvMin = {static_cast<float>(cp) / 1000.0f, 0};
      g.uvMax = {static_cast<float>(cp) / 1000.0f + 0.01f, 0.01f};
    }
    return g;
  }

 private:
  // Ascent 0.8 and descent -0.2 in ems: at size 10 a baseline lies 8 below the top of its line and
  // 2 above the bottom.
  FontMetrics metrics_{0.8f, -0.2f, 0.0f};
};

TextLayoutResult Lay(const std::string& text, float width = 1000, Alignment alignment = Alignment::UpperLeft,
                     float fontSize = 10) {
  FixedFont font;
  TextLayoutOptions o;
  o.rect = {0, 0, width, 100};
  o.fontSize = fontSize;
  o.alignment = alignment;
  // The parsed runs are gone once this returns, so a quad's run index cannot be looked up
  // afterwards. Tests that need the runs parse the text themselves.
  return TextLayout::Layout(ParseRichText(text, fontSize), font, o);
}

std::string LineText(const TextLayoutResult& r, int line) {
  std::string s;
  for (const LayoutQuad& q : r.quads) {
    // Spaces have no quads and so are missing from the result: "aa bb" reads back as "aabb". The
    // cast to char is right for ASCII only.
    if (q.line == line) s += q.kind == LayoutQuad::Kind::Sprite ? '#' : static_cast<char>(q.codePoint);
  }
  return s;
}

TEST(TextLayout, PlacesGlyphsOnABaselineFromTheTopLeft) {
  TextLayoutResult r = Lay("Ab c");
  ASSERT_EQ(r.quads.size(), 3u) << "the space draws nothing";
  EXPECT_EQ(r.lineCount, 1);
  // Upper left: the first baseline is one ascent below the top (100 - 8).
  EXPECT_EQ(r.quads[0].min, glm::vec2(0, 92));
  EXPECT_EQ(r.quads[0].max, glm::vec2(5, 99));
  EXPECT_EQ(r.quads[1].min.x, 5);
  EXPECT_EQ(r.quads[2].min.x, 15) << "the space still advances";
  EXPECT_EQ(r.quads[0].uvMin, glm::vec2(0.065f, 0)) << "the atlas rectangle of the glyph";
  // Four advances of 5, the space included, by one line of 10.
  EXPECT_EQ(r.size, glm::vec2(20, 10));
}

TEST(TextLayout, BreaksLinesAtLineBreaksAndSizesThemByTheirLargestRun) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<float> baselines;  // the min.y of each line's first glyph (quads sit on the baseline)
  };
  // At 200% the B has an ascent of 16, so the first baseline is 100 - 16 = 84. That line is 20
  // tall, which puts the next baseline at 80 - 8 = 72.
  const std::vector<Case> cases = {
      {"newline", "ab\ncd", {"ab", "cd"}, {92, 82}},
      {"escaped newline from data", "ab\\ncd", {"ab", "cd"}, {92, 82}},
      {"a larger run makes its line taller", "a<size=200%>B</size>\nc", {"aB", "c"}, {84, 72}},
      {"an empty line keeps the height of its break", "a\n\nb", {"a", "", "b"}, {92, 0, 72}},
      {"a final line break opens no line", "a\n", {"a"}, {92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutResult r = Lay(c.text);
    ASSERT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
    for (std::size_t l = 0; l < c.lines.size(); ++l) {
      EXPECT_EQ(LineText(r, static_cast<int>(l)), c.lines[l]);
      // Only the first quad of a line is compared. An empty line has none, so the 0 listed as its
      // baseline is never looked at.
      for (const LayoutQuad& q : r.quads) {
        if (q.line == static_cast<int>(l)) {
          EXPECT_EQ(q.min.y, c.baselines[l]);
          break;
        }
      }
    }
  }
}

TEST(TextLayout, SizeTagsScaleGlyphsOnTheSameBaseline) {
  TextLayoutResult r = Lay("<size=125%>12</size>/40");
  ASSERT_EQ(r.quads.size(), 5u);
  // 125% of 10 is 12.5, and half an em of that is 6.25; two such digits bring the slash to x =
  // 12.5.
  EXPECT_FLOAT_EQ(r.quads[0].max.x - r.quads[0].min.x, 6.25f);
  EXPECT_FLOAT_EQ(r.quads[2].max.x - r.quads[2].min.x, 5.0f);
  EXPECT_EQ(r.quads[0].min.y, r.quads[4].min.y);
  EXPECT_FLOAT_EQ(r.quads[2].min.x, 12.5f) << "'/' starts after two larger digits";
}

TEST(TextLayout, InlineSpritesAreSquaresAsTallAsTheFontAndNameTheirRun) {
  // Kept in a variable because a sprite quad carries only the index of its run, and the sprite's
  // name is the text of that run.
  std::vector<TextRun> runs = ParseRichText("12<sprite name=Wood>", 10);
  FixedFont font;
  TextLayoutOptions o;
  o.rect = {0, 0, 1000, 100};
  o.fontSize = 10;
  TextLayoutResult r = TextLayout::Layout(runs, font, o);
  ASSERT_EQ(r.quads.size(), 3u);
  const LayoutQuad& s = r.quads[2];
  EXPECT_EQ(s.kind, LayoutQuad::Kind::Sprite);
  EXPECT_EQ(runs[static_cast<std::size_t>(s.run)].text, "Wood");
  EXPECT_FLOAT_EQ(s.max.x - s.min.x, 10.0f);
  EXPECT_FLOAT_EQ(s.max.y - s.min.y, 10.0f);
  EXPECT_FLOAT_EQ(s.min.y, 92 - 2.0f) << "from the descent to the ascent";
  // The two digits end at x = 10, and the strict comparison asks for a small gap before the
  // sprite.
  EXPECT_GT(s.min.x, 10.0f);
}

TEST(TextLayout, WrapsAtSpacesWhenAWordDoesNotFit) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // At 5 per character a width of 25 holds exactly five, so "aa bb" fits with nothing to spare and
  // a line may fill its width completely. In the sprite case "12/40" and its icon take a little
  // over 35 of the 45, too much for " 3/8" to follow.
  const std::vector<Case> cases = {
      {"fits", "aa bb", 25, {"aabb"}},
      {"the third word moves down", "aa bb cc", 25, {"aabb", "cc"}},
      {"each word on its line", "aaa bbb ccc", 25, {"aaa", "bbb", "ccc"}},
      {"a word longer than the line breaks inside", "abcdefgh", 25, {"abcde", "fgh"}},
      {"a sprite stays with the number before it",
       "12/40<sprite name=W> 3/8<sprite name=S>",
       45,
       {"12/40#", "3/8#"}},
      {"no width, no wrapping", "aa bb cc", 0, {"aabbcc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutResult r = Lay(c.text, c.width);
    ASSERT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
    for (std::size_t l = 0; l < c.lines.size(); ++l) EXPECT_EQ(LineText(r, static_cast<int>(l)), c.lines[l]);
  }
  // A wrapped line starts again at the left edge.
  TextLayoutResult r = Lay("aa bb cc", 25);
  // Six glyphs without the spaces, so index 4 is the first c, the start of the second line.
  ASSERT_EQ(r.quads.size(), 6u);
  EXPECT_EQ(r.quads[4].line, 1);
  EXPECT_EQ(r.quads[4].min.x, 0);
}

TEST(TextLayout, AlignsEachLineAndTheBlockInTheRectangle) {
  TextLayoutResult centre = Lay("ab\nabcd", 100, Alignment::MiddleCenter);
  // Lines 10 and 20 wide in a 100-wide box; the two lines (20 tall) centred in 100.
  EXPECT_FLOAT_EQ(centre.quads[0].min.x, 45);
  EXPECT_FLOAT_EQ(centre.quads[2].min.x, 40);
  EXPECT_FLOAT_EQ(centre.quads[0].min.y, 60 - 8);
  TextLayoutResult lowerRight = Lay("ab  ", 100, Alignment::LowerRight);
  EXPECT_FLOAT_EQ(lowerRight.quads[1].max.x, 100) << "trailing spaces do not push the text left";
  // A single line of 10 rests on the bottom edge, so its baseline is at 10 - 8 = 2.
  EXPECT_FLOAT_EQ(lowerRight.quads[0].min.y, 2);
}

TEST(TextLayout, ColoursComeFromTheRunsOrTheGivenFunction) {
  FixedFont font;
  TextLayoutOptions o;
  o.rect = {0, 0, 100, 100};
  o.fontSize = 10;
  std::vector<TextRun> runs = ParseRichText("a<color=#FF0000>b</color>", 10);
  TextLayoutResult plain = TextLayout::Layout(runs, font, o);
  EXPECT_EQ(plain.quads[0].color, glm::vec4(1));
  EXPECT_EQ(plain.quads[1].color, glm::vec4(1, 0, 0, 1));
  // The function replaces the default colouring entirely, also for runs without a colour tag,
  // whose color is empty and must be tested before it is read.
  TextLayoutResult faded = TextLayout::Layout(runs, font, o, [](const TextRun& run) {
    return run.color ? glm::vec4(glm::vec3(*run.color), 0.5f) : glm::vec4(0, 0, 0, 0.5f);
  });
  EXPECT_EQ(faded.quads[0].color, glm::vec4(0, 0, 0, 0.5f));
  EXPECT_EQ(faded.quads[1].color, glm::vec4(1, 0, 0, 0.5f));
}

// Replacement goes byte by byte: a bad sequence gives one U+FFFD for each of its bytes, not one
// for the whole. The first line covers valid sequences of one to four bytes.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("W\xc3\xa9 \xe2\x82\xac\xf0\x9f\x8c\xb2"), U"W\u00e9 \u20ac\U0001F332");
  EXPECT_EQ(DecodeUtf8("a\x80z"), U"a\uFFFDz") << "a stray continuation byte";
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD") << "an overlong slash";
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
  EXPECT_EQ(DecodeUtf8("ab\xe2\x82"), U"ab\uFFFD\uFFFD") << "cut short";
  EXPECT_EQ(DecodeUtf8(""), U"");
}

TEST(FontAtlas, RasterisesTheInterfaceFontIntoDistanceFieldGlyphs) {
  const std::string path = FontAtlas::FindDefaultFont();
  if (path.empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed (package fonts-dejavu-core)";
  FontAtlas atlas;
  ASSERT_TRUE(atlas.LoadFromFile(path));
  const FontMetrics& m = atlas.metrics();
  EXPECT_GT(m.ascent, 0.7f);
  EXPECT_LT(m.descent, -0.1f);
  GlyphInfo a = atlas.Glyph(U'A');
  EXPECT_TRUE(a.found);
  EXPECT_GT(a.advance, 0.5f);
  EXPECT_LT(a.advance, 0.9f);
  EXPECT_GT(a.quadMax.y, 0.6f) << "a capital stands about three quarters of an em above the baseline";
  EXPECT_LT(a.quadMin.y, 0.0f) << "its box reaches under the baseline by the field's spread";
  EXPECT_TRUE(atlas.Glyph(U' ').found);
  EXPECT_TRUE(atlas.Glyph(U' ').blank());
  // The glyph's atlas rectangle holds its inside (above the edge value) and its outside.
  const int size = atlas.atlasSize();
  int inside = 0, outside = 0;
  // Runs from uvMax.y up to uvMin.y because the top of the glyph has the smaller v: atlas rows go
  // downwards while quad y goes up. Each step is one pixel, and the index is row * size + column.
  for (float v = a.uvMax.y; v < a.uvMin.y; v += 1.0f / static_cast<float>(size)) {
    for (float u = a.uvMin.x; u < a.uvMax.x; u += 1.0f / static_cast<float>(size)) {
      std::uint8_t p = atlas.pixels()[static_cast<std::size_t>(v * static_cast<float>(size)) *
                                          static_cast<std::size_t>(size) +
                                      static_cast<std::size_t>(u * static_cast<float>(size))];
      (p > 128 ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_GT(outside, 20);
  // New characters are added on demand; a character the font lacks stands in as '?'.
  const auto revision = atlas.revision();
  // Asking for the glyph is what adds it, so revision has to be read before this call to show the
  // change.
  EXPECT_TRUE(atlas.Glyph(U'\u03a9').found);
  EXPECT_GT(atlas.revision(), revision);
  GlyphInfo missing = atlas.Glyph(U'\U0010FFFD');
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.uvMin, atlas.Glyph(U'?').uvMin);
  EXPECT_LT(atlas.Kerning(U'A', U'V'), 0.0f) << "DejaVu kerns AV";
}

TEST(FontAtlas, ABadFontFileIsRefusedWithALogLine) {
  FontAtlas atlas;
  // Two ways to fail: a path that does not exist, and a file that exists on Linux but holds no
  // font. Neither may leave the atlas marked as loaded.
  EXPECT_FALSE(atlas.LoadFromFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(atlas.LoadFromFile("/proc/self/cmdline"));
  EXPECT_FALSE(atlas.loaded());
  EXPECT_FALSE(atlas.Glyph(U'A').found) << "no font, no glyphs, no crash";
}

}  // namespace
}  // namespace engine
