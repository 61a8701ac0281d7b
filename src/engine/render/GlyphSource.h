// What text layout needs to know of a font: its vertical metrics and, per code point, the advance and the
// glyph's box, in ems (multiply by the font size), with the box's place in the glyph atlas. FontAtlas
// is the real one; tests use a fixed-width stand-in.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct FontMetrics {
  float ascent = 0.8f;    // above the baseline
  float descent = -0.2f;  // below it (negative)
  float lineGap = 0.0f;
  float lineHeight() const { return ascent - descent + lineGap; }
};

struct GlyphInfo {
  bool found = false;  // false: the font has no such glyph and a stand-in was given
  float advance = 0;
  // The quad from the pen on the baseline, y up; empty for blank glyphs (a space).
  glm::vec2 quadMin{0};
  glm::vec2 quadMax{0};
  glm::vec2 uvMin{0};
  glm::vec2 uvMax{0};
  bool blank() const { return quadMax.x <= quadMin.x || quadMax.y <= quadMin.y; }
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual const FontMetrics& metrics() const = 0;
  virtual GlyphInfo Glyph(char32_t codePoint) = 0;
  // Extra advance between two neighbours (usually negative).
  virtual float Kerning(char32_t /*left*/, char32_t /*right*/) { return 0; }
};

}  // namespace engine
