// A label: rich text drawn in its rectangle at a font size, aligned, tinted by the graphic's colour. The
// tags are parsed into runs once per change of the text (labels are rewritten often, read every frame).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Graphic {
 public:
  Alignment alignment = Alignment::UpperLeft;

  const std::string& text() const { return text_; }
  // Setting the same text again keeps the parsed runs.
  void SetText(std::string text);
  // The same, copied into the text kept (its buffer reused): for labels rewritten often, as setting the same
  // text or one no longer than the longest before allocates nothing.
  void AssignText(std::string_view text);

  float fontSize() const { return fontSize_; }
  // Negative and NaN sizes read as 0.
  void SetFontSize(float size);

  // Off: tags are shown as written (line breaks still break).
  bool richText() const { return richText_; }
  void SetRichText(bool richText);

  const std::vector<TextRun>& runs() const;
  // How a run is drawn: its tag colour or the label's colour, with the label's alpha and the canvas
  // groups' alpha multiplied in (so fading a label fades its coloured words too); and its size in points.
  glm::vec4 RunColor(const TextRun& run) const;
  float RunFontSize(const TextRun& run) const { return fontSize_ * run.sizeMultiplier; }

  // Times the text was parsed, for checks that parsing follows changes only.
  std::uint64_t parseCount() const { return parseCount_; }

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  bool richText_ = true;
  mutable bool runsDirty_ = false;
  mutable std::vector<TextRun> runs_;
  mutable std::uint64_t parseCount_ = 0;
};

}  // namespace engine
