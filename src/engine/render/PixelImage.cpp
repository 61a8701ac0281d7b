/*
 * Reads single pixels of an RGBA picture and writes the whole as PNG, with stb_image_write
 * compiled in here as static functions so that they cannot clash with another copy at link time.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Log.h"

// The library's own code is compiled here; its inlined internals trip an optimiser warning of ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

glm::u8vec4 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // width and height are plain fields, so the buffer may be shorter than they promise; such pixels
  // read as transparent black too.
  if (i + 3 >= rgba.size()) return glm::u8vec4(0);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool PixelImage::SavePng(const std::string& path) const {
  if (empty() || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("[PixelImage] Nothing to save to path=" + path + ".");
    return false;
  }
  // The stride is width * 4 because rows are packed without padding; the library returns 0 on
  // failure.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("[PixelImage] Cannot write the PNG at path=" + path + ".");
    return false;
  }
  return true;
}

}  // namespace engine
