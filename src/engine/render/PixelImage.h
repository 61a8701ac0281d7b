// An RGBA picture in memory, top row first: what Renderer::ReadPixels returns, saved as PNG with
// stb_image_write. Tests read pixels of screenshots through it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // (0, 0) is the top-left pixel; outside the picture reads as transparent black.
  glm::u8vec4 At(int x, int y) const;
  // Logs and returns false when the file cannot be written.
  bool SavePng(const std::string& path) const;
};

}  // namespace engine
