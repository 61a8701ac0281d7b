// The renderer's pass for the interface: builds the frame's canvases into two vertex lists (world-space
// canvases back to front, then screen-space ones in their drawing order) and draws each in one call with
// the glyph atlas and the sprite pictures, world canvases over the 3D view (depth-tested when the settings
// say so), screen canvases over everything. Owns the interface font. Needs a current GL context.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlProgram.h"
#include "engine/render/UiBatch.h"

namespace engine {

class Camera;
class Runtime;
class UiMeshBuilder;
struct RendererSettings;
struct RenderStats;

class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Builds the shader and loads the interface font (logged when missing: labels are then skipped).
  bool Init(Runtime& runtime);
  // Returns the draw calls made. Without a camera only screen-space canvases are drawn.
  int Draw(Runtime& runtime, const Camera* camera, const glm::mat4& viewProjection, glm::ivec2 framebuffer,
           const RendererSettings& settings, RenderStats& stats);

  FontAtlas& font() { return font_; }

 private:
  GlProgram program_;
  int matrix_ = -1, atlas_ = -1, pictures_ = -1, outlineWidth_ = -1, outlineColor_ = -1;
  unsigned vao_ = 0, vbo_ = 0, atlasTexture_ = 0, picturesTexture_ = 0;
  std::uint64_t picturesRevision_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t atlasRevision_ = ~std::uint64_t{0};
  FontAtlas font_;
  std::unique_ptr<UiMeshBuilder> builder_;
  UiBatch world_, screen_;
  std::vector<UiVertex> upload_;
};

}  // namespace engine
