// Lays out a label's rich-text runs into positioned quads: glyphs and inline sprites on lines that break at
// line breaks and, when a word does not fit the width, at spaces; each run at its own size and colour.
// Lines are as tall as their largest run and aligned in the label's rectangle. Pure: the interface
// builder turns the quads into vertices.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"

namespace engine {

class GlyphSource;

struct TextLayoutOptions {
  Rect rect;  // the label's rectangle in its local space (y up)
  float fontSize = 36;
  Alignment alignment = Alignment::UpperLeft;
  bool wordWrap = true;  // off: only line breaks start new lines
};

struct LayoutQuad {
  enum class Kind { Glyph, Sprite };
  Kind kind = Kind::Glyph;
  glm::vec2 min{0};  // in the label's local space
  glm::vec2 max{0};
  glm::vec2 uvMin{0};  // glyphs: the atlas rectangle
  glm::vec2 uvMax{0};
  glm::vec4 color{1};
  int run = 0;  // index of the run it comes from (a sprite's name is that run's text)
  char32_t codePoint = 0;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<LayoutQuad> quads;
  int lineCount = 0;
  glm::vec2 size{0};  // width of the widest line, total height of the lines
};

class TextLayout {
 public:
  using ColorOf = std::function<glm::vec4(const TextRun&)>;

  // `colorOf` gives each run's colour (Text::RunColor); none: the run's tag colour or white.
  static TextLayoutResult Layout(const std::vector<TextRun>& runs, GlyphSource& font,
                                 const TextLayoutOptions& options, const ColorOf& colorOf = {});
};

}  // namespace engine
