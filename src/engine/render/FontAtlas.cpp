/*
 * Renders characters of a TrueType font as signed distance bitmaps and packs them into one square
 * pixel array. Loading a font resets the packing and bakes printable ASCII; Glyph serves later
 * requests from a sorted cache and calls Bake for new ones. Bake fills the atlas in rows, called
 * shelves, from a pen position that only moves on until the next load. Sizes and offsets are
 * stored in ems, so they don't depend on the baking resolution. revision_ goes up whenever the
 * pixels change.
 */
#include "engine/render/FontAtlas.h"

#include <sys/stat.h>
#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// info points into data's storage, so the two must live and be replaced together.
struct FontAtlas::Font {
  std::vector<unsigned char> data;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  float scale = 1;  // atlas pixels per font unit
  float unitsToEm = 1;
};

// pixels_ is sized from the clamped atlasSize_, so atlasSize_ has to be declared before it in the
// class.
FontAtlas::FontAtlas(int atlasSize, int emPixels, int spreadPixels)
    : atlasSize_(std::clamp(atlasSize, 64, 4096)),
      emPixels_(std::clamp(emPixels, 8, 128)),
      spread_(std::clamp(spreadPixels, 1, 32)),
      pixels_(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0) {}

// Defined here, where Font is a complete type, as destroying it requires.
FontAtlas::~FontAtlas() = default;

const std::vector<std::string>& FontAtlas::DefaultFontPaths() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu (fonts-dejavu-core)
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
      "/fonts/DejaVuSans.ttf",  // the web build's packaged files
  };
  return paths;
}

std::string FontAtlas::FindDefaultFont() {
  for (const std::string& path : DefaultFontPaths()) {
    struct stat st {};
    // stat follows symbolic links, so a link to a font file is accepted while a directory is not.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

bool FontAtlas::LoadDefault() {
  std::string path = FindDefaultFont();
  if (path.empty()) {
    std::string places;
    for (const std::string& p : DefaultFontPaths()) places += (places.empty() ? "" : ", ") + p;
    Log::Error("[FontAtlas] The interface font DejaVuSans.ttf was not found (looked in " + places +
               "): text will not be drawn. Install the package fonts-dejavu-core.");
    return false;
  }
  if (!LoadFromFile(path)) return false;
  Log::Info("[FontAtlas] Interface font: " + path);
  return true;
}

bool FontAtlas::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so the position is the file's size; -1 marks a file that did
  // not open.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // Fonts are a few hundred kilobytes; anything past this is not one we want in memory.
  constexpr std::streamoff kMaximumSize = 64 << 20;
  if (size < 0 || size > kMaximumSize) {
    Log::Error("[FontAtlas] Cannot open the font at path=" + path + ".");
    return false;
  }
  auto font = std::make_unique<Font>();
  font->data.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(font->data.data()), size)) {
    Log::Error("[FontAtlas] Cannot read the font at path=" + path + ".");
    return false;
  }
  // The lookup reads the font's header, so data under 12 bytes is refused before it.
  const int offset = font->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->data.data(), 0) : -1;
  if (offset < 0 || stbtt_InitFont(&font->info, font->data.data(), offset) == 0) {
    Log::Error("[FontAtlas] The file at path=" + path + " is not a font stb_truetype can read.");
    return false;
  }
  // For 48 pixels per em and a font of 2048 units per em, scale is 48 / 2048 and unitsToEm is 1 /
  // 2048.
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(emPixels_));
  font->unitsToEm = font->scale / static_cast<float>(emPixels_);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &lineGap);
  metrics_.ascent = static_cast<float>(ascent) * font->unitsToEm;
  metrics_.descent = static_cast<float>(descent) * font->unitsToEm;
  metrics_.lineGap = static_cast<float>(lineGap) * font->unitsToEm;
  // Nothing was changed before the last check passed, so a failed load leaves the previous font,
  // metrics and glyphs in use.
  font_ = std::move(font);
  std::fill(pixels_.begin(), pixels_.end(), 0);
  cache_.clear();
  // Starting at 1 leaves an empty border pixel, so that filtering at a glyph's edge does not pick
  // up a neighbour.
  penX_ = penY_ = 1;
  shelfHeight_ = 0;
  full_ = false;
  // The printable ASCII range up front: nearly every label needs only these.
  for (char32_t c = 32; c < 127; ++c) Glyph(c);
  ++revision_;
  return true;
}

bool FontAtlas::loaded() const {
  return font_ != nullptr;
}

float FontAtlas::distancePerEm() const {
  // stb stores 128 at the edge and adds 128 / spread per pixel inward.
  return (128.0f / 255.0f) / static_cast<float>(spread_) * static_cast<float>(emPixels_);
}

GlyphInfo FontAtlas::Glyph(char32_t codePoint) {
  // cache_ stays sorted by code point, which this binary search relies on.
  auto it = std::lower_bound(cache_.begin(), cache_.end(), codePoint,
                             [](const Cached& c, char32_t cp) { return c.codePoint < cp; });
  if (it != cache_.end() && it->codePoint == codePoint) return it->glyph;
  GlyphInfo glyph;
  if (!font_) return glyph;
  if (stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codePoint)) == 0) {
    // A stand-in for glyphs the font lacks (cached under the missing code point too).
    glyph = codePoint != U'?' ? Glyph(U'?') : GlyphInfo{};
    // The copy keeps the question mark's quad and advance but reports the character as missing. If
    // the font lacks the question mark as well, the glyph is empty, which also ends the recursion.
    glyph.found = false;
  } else if (!Bake(codePoint, glyph)) {
    return glyph;  // the atlas is full: an advance without a quad, not cached, logged once
  }
  // The search is repeated because the nested Glyph call may have inserted into cache_ and
  // invalidated the iterator.
  it = std::lower_bound(cache_.begin(), cache_.end(), codePoint,
                        [](const Cached& c, char32_t cp) { return c.codePoint < cp; });
  cache_.insert(it, {codePoint, glyph});
  return glyph;
}

// Needs a loaded font. Returns false only when there is no room; the advance is filled in by then.
bool FontAtlas::Bake(char32_t codePoint, GlyphInfo& out) {
  const int cp = static_cast<int>(codePoint);
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
  out.found = true;
  out.advance = static_cast<float>(advance) * font_->unitsToEm;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The bitmap is padded by spread_ pixels on each side, over which the value falls from 128 at
  // the outline to 0.
  unsigned char* sdf = stbtt_GetCodepointSDF(&font_->info, font_->scale, cp, spread_, 128,
                                             128.0f / static_cast<float>(spread_), &w, &h, &xoff, &yoff);
  if (sdf == nullptr || w <= 0 || h <= 0) {
    if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    return true;  // blank (a space)
  }
  // In an atlas 512 wide, a glyph 20 wide at pen 500 would reach 521, so it opens a new shelf
  // below the tallest glyph of this one.
  if (penX_ + w + 1 > atlasSize_) {
    penX_ = 1;
    penY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (penY_ + h + 1 > atlasSize_) {
    stbtt_FreeSDF(sdf, nullptr);
    if (!full_) {
      full_ = true;
      Log::Warning("[FontAtlas] The glyph atlas is full: new characters are drawn as blanks.");
    }
    out.found = false;
    return false;
  }
  for (int y = 0; y < h; ++y) {
    std::copy_n(sdf + static_cast<std::ptrdiff_t>(y) * w, w,
                pixels_.begin() + static_cast<std::ptrdiff_t>(penY_ + y) * atlasSize_ + penX_);
  }
  stbtt_FreeSDF(sdf, nullptr);
  const float em = static_cast<float>(emPixels_);
  // The bitmap's y grows downward and the quad's upward, hence the negation: yoff = -30 and h = 40
  // at 48 pixels per em give a bottom of -10 / 48 and a top of 30 / 48.
  out.quadMin = {static_cast<float>(xoff) / em, -static_cast<float>(yoff + h) / em};
  out.quadMax = {static_cast<float>(xoff + w) / em, -static_cast<float>(yoff) / em};
  const float size = static_cast<float>(atlasSize_);
  // uv y grows downward with the rows: the quad's top is the bitmap's first row.
  out.uvMin = {static_cast<float>(penX_) / size, static_cast<float>(penY_ + h) / size};
  out.uvMax = {static_cast<float>(penX_ + w) / size, static_cast<float>(penY_) / size};
  penX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++revision_;
  return true;
}

float FontAtlas::Kerning(char32_t left, char32_t right) {
  if (!font_) return 0;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
         font_->unitsToEm;
}

}  // namespace engine
