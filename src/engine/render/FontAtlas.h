// The interface font, rasterised with stb_truetype into one 8-bit atlas of signed-distance glyphs, so
// that a single texture draws crisp text (and outlines) at every size. Glyphs are added when first asked
// for; the renderer re-uploads the atlas when its revision changes. Pure CPU, testable without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlyphSource.h"

namespace engine {

class FontAtlas : public GlyphSource {
 public:
  // `emPixels`: atlas pixels per em; the glyphs' distance fields reach `spreadPixels` beyond their edges.
  explicit FontAtlas(int atlasSize = 1024, int emPixels = 40, int spreadPixels = 6);
  ~FontAtlas() override;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads a TrueType file; on failure logs why and keeps what was loaded before.
  bool LoadFromFile(const std::string& path);
  // The interface font (DejaVu Sans) from the system's font folders. Logs the file used, or a clear
  // error when none is installed (text is then not drawn).
  bool LoadDefault();
  // The first existing file of the places the interface font is looked for, or "" when none.
  static std::string FindDefaultFont();
  static const std::vector<std::string>& DefaultFontPaths();

  bool loaded() const;
  int atlasSize() const { return atlasSize_; }
  // atlasSize x atlasSize bytes, row 0 at the top; 128 is a glyph's edge, more is inside.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Bumped when glyphs are added.
  std::uint64_t revision() const { return revision_; }
  // How much the stored distance (0..1) changes per em: converts outline widths into thresholds.
  float distancePerEm() const;

  const FontMetrics& metrics() const override { return metrics_; }
  GlyphInfo Glyph(char32_t codePoint) override;
  float Kerning(char32_t left, char32_t right) override;

 private:
  struct Font;
  bool Bake(char32_t codePoint, GlyphInfo& out);

  int atlasSize_;
  int emPixels_;
  int spread_;
  std::unique_ptr<Font> font_;
  FontMetrics metrics_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  // Shelf packing: glyphs go left to right on the current shelf, then on a new shelf below.
  int penX_ = 1;
  int penY_ = 1;
  int shelfHeight_ = 0;
  bool full_ = false;
  struct Cached {
    char32_t codePoint;
    GlyphInfo glyph;
  };
  std::vector<Cached> cache_;  // sorted by code point
};

}  // namespace engine
