/*
 * Holds a label's text and splits it into runs only when they are asked for. Setters mark the runs
 * dirty if something changed, and runs() rebuilds them once, returning a reference to a cache that
 * a later rebuild overwrites.
 */
#include "engine/ui/Text.h"

#include <utility>

#include "engine/ui/CanvasGroup.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  runsDirty_ = true;
}

void Text::AssignText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  runsDirty_ = true;
}

void Text::SetFontSize(float size) {
  // The comparison is false for NaN, so that becomes 0 as well.
  size = size >= 0 ? size : 0.0f;
  if (size == fontSize_) return;
  fontSize_ = size;
  runsDirty_ = true;  // absolute size tags are stored relative to the font size
}

void Text::SetRichText(bool richText) {
  if (richText == richText_) return;
  richText_ = richText;
  runsDirty_ = true;
}

const std::vector<TextRun>& Text::runs() const {
  if (!runsDirty_) return runs_;
  runsDirty_ = false;
  ++parseCount_;
  if (richText_) {
    runs_ = ParseRichText(text_, fontSize_);
    return runs_;
  }
  runs_.clear();
  std::size_t start = 0;
  while (start <= text_.size()) {
    std::size_t end = text_.find('\n', start);
    std::size_t stop = end == std::string::npos ? text_.size() : end;
    // Empty stretches add no run: "a\n\nb" gives text, two breaks and text.
    if (stop > start) runs_.push_back({TextRunKind::Text, text_.substr(start, stop - start), {}, 1.0f});
    if (end == std::string::npos) break;
    runs_.push_back({TextRunKind::LineBreak, {}, {}, 1.0f});
    start = end + 1;
  }
  return runs_;
}

glm::vec4 Text::RunColor(const TextRun& run) const {
  glm::vec4 c = color();
  // A tag replaces the label's colour but multiplies its alpha: 0.5 on 0.5 gives 0.25.
  if (run.color) c = glm::vec4(glm::vec3(*run.color), run.color->a * c.a);
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

}  // namespace engine
