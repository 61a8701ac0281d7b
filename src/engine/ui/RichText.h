// Splits a label's rich text into runs the renderer can lay out: stretches of text in one style, inline
// sprites and line breaks. Understood tags: <color=#RGB[A]|#RRGGBB[AA]|name>, </color>, <size=N%>,
// <size=N> (points), <size=+N>/<size=-N>, </size>, <sprite name=X> (X may be quoted), <br>. Anything else
// that looks like a tag, or a tag with a bad value, stays in the text as written. A line break is '\n'
// or the two characters '\' 'n' (labels authored in data often carry the escaped form).
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextRunKind { Text, Sprite, LineBreak };

struct TextRun {
  TextRunKind kind = TextRunKind::Text;
  // The characters of a Text run, the sprite's name of a Sprite run, empty for a LineBreak.
  std::string text;
  // The colour of the innermost open colour tag; none means the label's own colour.
  std::optional<glm::vec4> color;
  // Font size of the run relative to the label's font size (percentages are of the label's size, not of
  // an enclosing size tag). A line break carries the size of its line's end, for the line height.
  float sizeMultiplier = 1.0f;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// `fontSize` converts absolute sizes into multipliers; a size of 0 or less takes them as 1.
std::vector<TextRun> ParseRichText(std::string_view text, float fontSize);

// Parses one colour value as the colour tag accepts it ("#FF9337FF", "#ff0", "yellow").
std::optional<glm::vec4> ParseHtmlColor(std::string_view value);

}  // namespace engine
