/*
 * Keeps sprite styles by name and packs painted pictures into a grid atlas. Registering a picture
 * only reserves a cell, fixes its coordinates and marks work as pending; the atlas call then
 * paints the cells still waiting and raises the revision. Cells are handed out in order and never
 * freed, so a cell's index alone gives its place.
 */
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
// 1024 / 128 gives 8 cells a row, so the atlas holds 64 pictures.
constexpr int kCellsPerRow = SpriteRegistry::kAtlasSize / SpriteRegistry::kCellSize;
}

void SpriteRegistry::Register(const std::string& name, const glm::vec4& color, std::string initial,
                              const glm::vec4& initialColor) {
  SpriteStyle& style = styles_[name];
  // Copied before the overwrite below, which would otherwise lose the picture's coordinates.
  const SpriteStyle kept = style;
  style = {color, std::move(initial), initialColor};
  if (cellOf_.count(name) != 0) {
    style.picture = true;
    style.uvMin = kept.uvMin;
    style.uvMax = kept.uvMax;
  }
}

bool SpriteRegistry::RegisterPicture(const std::string& name, std::function<PixelImage()> paint) {
  int cell = -1;
  if (auto it = cellOf_.find(name); it != cellOf_.end()) {
    cell = it->second;
    // Reuses the cell, so coordinates already handed out stay valid; clearing the painted flag
    // makes the new picture replace the old one.
    cells_[static_cast<std::size_t>(cell)] = {std::move(paint), false};
  } else {
    if (static_cast<int>(cells_.size()) >= kCellsPerRow * kCellsPerRow) {
      Log::Warning("[SpriteRegistry] The picture atlas is full; '" + name + "' keeps its disc");
      return false;
    }
    cell = static_cast<int>(cells_.size());
    cells_.push_back({std::move(paint), false});
    cellOf_[name] = cell;
  }
  const float size = static_cast<float>(kAtlasSize);
  const float x = static_cast<float>((cell % kCellsPerRow) * kCellSize);
  const float y = static_cast<float>((cell / kCellsPerRow) * kCellSize);
  SpriteStyle& style = styles_[name];
  style.picture = true;
  // v is larger at the bottom because row 0 is the top: cell 9 (column 1, row 1) gets uvMin
  // (0.125, 0.25) and uvMax (0.25, 0.125).
  style.uvMin = {x / size, (y + kCellSize) / size};
  style.uvMax = {(x + kCellSize) / size, y / size};
  pending_ = true;
  return true;
}

const SpriteStyle* SpriteRegistry::Find(const std::string& name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? nullptr : &it->second;
}

const PixelImage& SpriteRegistry::atlas() {
  if (atlas_.empty()) {
    atlas_.width = atlas_.height = kAtlasSize;
    atlas_.rgba.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  }
  if (!pending_) return atlas_;
  pending_ = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = cells_[i];
    if (cell.painted) continue;
    cell.painted = true;
    const PixelImage picture = cell.paint ? cell.paint() : PixelImage{};
    const int x0 = static_cast<int>(i % kCellsPerRow) * kCellSize;
    const int y0 = static_cast<int>(i / kCellsPerRow) * kCellSize;
    // Centred in its cell; a picture larger than a cell is cut to it.
    const int w = std::min(picture.width, kCellSize), h = std::min(picture.height, kCellSize);
    const int ox = (kCellSize - w) / 2, oy = (kCellSize - h) / 2;
    // Covers the whole cell, not just the picture, so a smaller replacement leaves no rim of the
    // old one. The coordinates passed to At therefore also fall outside the picture.
    for (int y = 0; y < kCellSize; ++y) {
      for (int x = 0; x < kCellSize; ++x) {
        const glm::u8vec4 p = picture.At(x - ox, y - oy);
        const std::size_t at = (static_cast<std::size_t>(y0 + y) * kAtlasSize + static_cast<std::size_t>(x0 + x)) * 4;
        for (int k = 0; k < 4; ++k) atlas_.rgba[at + static_cast<std::size_t>(k)] = p[k];
      }
    }
  }
  // Raised once per batch, so read the revision after calling atlas(), not before.
  ++revision_;
  return atlas_;
}

}  // namespace engine
