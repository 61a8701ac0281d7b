/*
 * Breaks styled runs into lines and places a quad for each visible glyph and sprite inside the
 * given rectangle. The first pass turns runs into measured items and appends them to the last
 * line, wrapping as it goes. The second measures the finished lines, because alignment needs the
 * total height and each line's width. The third walks down from the top line and moves a pen along
 * the items. Font measures are multiplied by an item's size, and y grows upwards.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/GlyphSource.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Inline sprites are square, as tall as the font's ascent to descent, with a little room either side.
constexpr float kSpritePadding = 0.04f;

// One glyph or sprite with its measures already scaled by its size. Keeping kern and advance
// separate lets a line's width be summed again after a word moves.
struct Item {
  bool sprite = false;
  bool space = false;
  char32_t codePoint = 0;
  int run = 0;
  float size = 0;
  float kern = 0;  // added to the pen before this item
  float advance = 0;
  GlyphInfo glyph;
  glm::vec4 color{1};
};

struct Line {
  std::vector<Item> items;
  float breakSize = 0;  // the size of the line break that ended it, for an empty line's height
  float width = 0;      // pen travel, trailing spaces included
};

float SpriteSide(const FontMetrics& m, float size) {
  return (m.ascent - m.descent) * size;
}

}  // namespace

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, GlyphSource& font,
                                    const TextLayoutOptions& options, const ColorOf& colorOf) {
  const FontMetrics& metrics = font.metrics();
  const float maxWidth = options.rect.width;
  const bool wrap = options.wordWrap && maxWidth > 0;
  std::vector<Line> lines(1);
  lines.back().breakSize = options.fontSize;

  // Opens a new line with the items moved from the previous one. The first loses its kerning,
  // which was measured against a character that stayed behind.
  auto startLine = [&](std::vector<Item> carried) {
    lines.push_back({});
    Line& line = lines.back();
    line.breakSize = options.fontSize;
    if (!carried.empty()) carried.front().kern = 0;
    for (Item& it : carried) line.width += it.kern + it.advance;
    line.items = std::move(carried);
  };

  // Adds an item to the last line, wrapping first if it would not fit. Line references are fetched
  // again after each startLine, since growing the vector can move its elements.
  auto append = [&](Item item) {
    Line* line = &lines.back();
    // Kerning applies only between two glyphs of equal size; a sprite has no code point to look
    // up.
    if (!line->items.empty() && !item.sprite && !line->items.back().sprite &&
        line->items.back().size == item.size) {
      item.kern = font.Kerning(line->items.back().codePoint, item.codePoint) * item.size;
    }
    // Spaces never cause a wrap, so they may hang past the edge. Example with a limit of 100: a
    // line at 95 ends in a 35-wide word, and a glyph of 10 would make 105; the word moves down and
    // the glyph ends at 45. The small tolerance keeps rounding from wrapping text that just fits.
    if (wrap && !item.space && !line->items.empty() &&
        line->width + item.kern + item.advance > maxWidth + 1e-3f) {
      // Move the word being written to a new line; a word longer than the line breaks where it is.
      auto lastSpace =
          std::find_if(line->items.rbegin(), line->items.rend(), [](const Item& i) { return i.space; });
      std::vector<Item> carried;
      if (lastSpace != line->items.rend()) {
        auto cut = lastSpace.base();  // first item after the space
        carried.assign(cut, line->items.end());
        // Removes the space along with the word, as the line break takes its place. Earlier spaces
        // stay, so the width is summed again from what is left.
        line->items.erase(cut - 1, line->items.end());
        line->width = 0;
        for (const Item& it : line->items) line->width += it.kern + it.advance;
      }
      startLine(std::move(carried));
      line = &lines.back();
      if (line->items.empty()) {
        // Nothing was carried, so there is no neighbour to kern against. With a carried word, the
        // item still follows the same character and its kerning holds.
        item.kern = 0;
      } else if (line->width + item.kern + item.advance > maxWidth + 1e-3f) {
        // The carried word and this item together are still too wide, so the word is split here.
        startLine({});
        line = &lines.back();
        item.kern = 0;
      }
    }
    line->width += item.kern + item.advance;
    line->items.push_back(item);
  };

  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const float size = options.fontSize * run.sizeMultiplier;
    if (run.kind == TextRunKind::LineBreak) {
      // Gives a blank line its height: of two breaks in a row, the second sets the size of the
      // empty line between them.
      lines.back().breakSize = size;
      startLine({});
      continue;
    }
    // A colour callback, when given, takes the place of the run's own colour; without either, the
    // text is white.
    const glm::vec4 color = colorOf ? colorOf(run) : run.color.value_or(glm::vec4(1));
    if (run.kind == TextRunKind::Sprite) {
      Item item;
      item.sprite = true;
      item.run = static_cast<int>(r);
      item.size = size;
      item.advance = SpriteSide(metrics, size) + 2 * kSpritePadding * size;
      item.color = color;
      append(item);
      continue;
    }
    for (char32_t cp : DecodeUtf8(run.text)) {
      if (cp == U'\r') continue;
      if (cp == U'\t') cp = U' ';
      Item item;
      item.codePoint = cp;
      item.space = cp == U' ';
      item.run = static_cast<int>(r);
      item.size = size;
      item.glyph = font.Glyph(cp);
      item.advance = item.glyph.advance * size;
      item.color = color;
      append(item);
    }
  }
  // A final line break opens no visible line.
  if (lines.size() > 1 && lines.back().items.empty()) lines.pop_back();

  struct Extent {
    float width, ascent, height;
  };
  std::vector<Extent> extents;
  float total = 0;
  float widest = 0;
  for (const Line& line : lines) {
    Extent e{0, 0, 0};
    float largest = 0;
    for (const Item& it : line.items) largest = std::max(largest, it.size);
    // An empty line has no items to measure, so the size stored from its line break is used.
    if (largest <= 0) largest = line.breakSize;
    e.ascent = metrics.ascent * largest;
    e.height = metrics.lineHeight() * largest;
    // Trailing spaces do not count for alignment.
    std::size_t end = line.items.size();
    while (end > 0 && line.items[end - 1].space) --end;
    for (std::size_t i = 0; i < end; ++i) e.width += line.items[i].kern + line.items[i].advance;
    extents.push_back(e);
    total += e.height;
    widest = std::max(widest, e.width);
  }

  TextLayoutResult result;
  result.lineCount = static_cast<int>(lines.size());
  result.size = {widest, total};
  const glm::vec2 fraction = AlignmentFraction(options.alignment);
  const Rect& rect = options.rect;
  // A fraction of 1 puts the block at the top and 0 at the bottom. With a height of 100, a total
  // of 40 and 0.5, the first line starts 30 below the top. Text taller than the rectangle makes
  // the slack negative and overflows by the same shares.
  float lineTop = rect.yMax() - (rect.height - total) * (1.0f - fraction.y);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Extent& e = extents[l];
    const float baseline = lineTop - e.ascent;
    // The width leaves out trailing spaces, so on a right-aligned line they run past the right
    // edge and the last visible item sits on it.
    float pen = rect.xMin() + (rect.width - e.width) * fraction.x;
    for (const Item& it : lines[l].items) {
      pen += it.kern;
      LayoutQuad q;
      q.run = it.run;
      q.color = it.color;
      q.line = static_cast<int>(l);
      if (it.sprite) {
        const float side = SpriteSide(metrics, it.size);
        const float x = pen + kSpritePadding * it.size;
        q.kind = LayoutQuad::Kind::Sprite;
        // The sprite stands on the descent line, not the baseline: at size 20 with a descent of
        // -0.2 its bottom is 4 below the baseline.
        q.min = {x, baseline + metrics.descent * it.size};
        q.max = {x + side, baseline + metrics.descent * it.size + side};
        result.quads.push_back(q);
      } else if (!it.glyph.blank()) {
        q.kind = LayoutQuad::Kind::Glyph;
        q.codePoint = it.codePoint;
        q.min = {pen + it.glyph.quadMin.x * it.size, baseline + it.glyph.quadMin.y * it.size};
        q.max = {pen + it.glyph.quadMax.x * it.size, baseline + it.glyph.quadMax.y * it.size};
        q.uvMin = it.glyph.uvMin;
        q.uvMax = it.glyph.uvMax;
        result.quads.push_back(q);
      }
      // Blank glyphs such as spaces get no quad but still move the pen.
      pen += it.advance;
    }
    lineTop -= e.height;
  }
  return result;
}

}  // namespace engine
