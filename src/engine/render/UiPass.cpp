/*
 * Draws the frame's interface from a single vertex buffer. Each Draw rebuilds both batches from
 * the canvases, uploads the glyph and picture atlases only when their revision has changed, then
 * joins the batches in one upload and issues at most two draw calls from it. Init has to succeed
 * before Draw, which uses the builder, buffers and uniform locations made there. The revisions and
 * the buffer capacity are what carries over from frame to frame.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GlHelpers.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/UiMeshBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"

namespace engine {

using gl::Offset;

UiPass::UiPass() = default;

UiPass::~UiPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (atlasTexture_ != 0) glDeleteTextures(1, &atlasTexture_);
  if (picturesTexture_ != 0) glDeleteTextures(1, &picturesTexture_);
}

bool UiPass::Init(Runtime& runtime) {
  if (!program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment)) return false;
  matrix_ = program_.Uniform("uMatrix");
  atlas_ = program_.Uniform("uAtlas");
  pictures_ = program_.Uniform("uPictures");
  outlineWidth_ = program_.Uniform("uOutlineWidth");
  outlineColor_ = program_.Uniform("uOutlineColor");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array records these pointers together with the buffer bound at this moment, so vbo_
  // must be bound first, and Draw later needs only the vertex array. Stride and offsets follow
  // UiVertex; a changed component count or a new field has to be repeated here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, mode)));
  glBindVertexArray(0);
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenTextures(1, &picturesTexture_);
  glBindTexture(GL_TEXTURE_2D, picturesTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One transparent texel stands in until pictures are uploaded. A 1x1 image is a full mipmap
  // chain by itself, so the texture is complete under the mipmapped filter set above.
  const std::uint8_t none[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, none);
  const bool hasFont = font_.LoadDefault();
  // The builder keeps the address of font_, a member of this pass, so it must not outlive the
  // pass.
  builder_ = std::make_unique<UiMeshBuilder>(hasFont ? &font_ : nullptr, &runtime.System<SpriteRegistry>());
  return true;
}

int UiPass::Draw(Runtime& runtime, const Camera* camera, const glm::mat4& viewProjection,
                 glm::ivec2 framebuffer, const RendererSettings& settings, RenderStats& stats) {
  world_.Clear();
  screen_.Clear();
  // Each canvas is paired with its distance from the camera. The sort below is stable, so canvases
  // at equal distance keep the order in which UiInput listed them.
  std::vector<std::pair<float, Canvas*>> worldCanvases;
  for (Canvas* canvas : runtime.System<UiInput>().CanvasesInDrawOrder()) {
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
      // Screen canvases already come in drawing order and are built at once; world canvases wait
      // until they are sorted.
      builder_->AddCanvas(*canvas, screen_);
    } else if (camera != nullptr) {
      worldCanvases.emplace_back(
          glm::distance(canvas->transform().position(), camera->transform().position()), canvas);
    }
  }
  // Back to front, so that nearer labels blend over farther ones.
  std::stable_sort(worldCanvases.begin(), worldCanvases.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, canvas] : worldCanvases) builder_->AddCanvas(*canvas, world_);
  stats.uiTriangles = world_.triangleCount() + screen_.triangleCount();
  // The triangle count is stored before this return, so a frame without any interface reports zero
  // instead of the previous frame's number.
  if (world_.empty() && screen_.empty()) return 0;

  // Checked after the canvases are built, so a revision that changes while building reaches the
  // texture before this frame is drawn. The stored revision starts at the largest 64-bit value, so
  // a font whose revision is 0 is still uploaded the first time.
  if (font_.loaded() && font_.revision() != atlasRevision_) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The glyph atlas has one byte per pixel and tightly packed rows. The default alignment of 4
    // would skew the image whenever the row width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasSize(), font_.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    atlasRevision_ = font_.revision();
  }
  auto& sprites = runtime.System<SpriteRegistry>();
  if (sprites.hasPictures()) {
    const PixelImage& pictures = sprites.atlas();
    if (sprites.atlasRevision() != picturesRevision_) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, picturesTexture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictures.width, pictures.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pictures.rgba.data());
      // The minifying filter reads the smaller levels, so they must be rebuilt after each new base
      // image.
      glGenerateMipmap(GL_TEXTURE_2D);
      picturesRevision_ = sprites.atlasRevision();
    }
  }
  // World vertices go first, so the screen part begins at the world count: with 600 world
  // vertices, the second draw starts at vertex 600.
  upload_.assign(world_.vertices().begin(), world_.vertices().end());
  upload_.insert(upload_.end(), screen_.vertices().begin(), screen_.vertices().end());
  gl::Upload(vbo_, capacity_, upload_.data(), upload_.size() * sizeof(UiVertex));

  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glUniform1i(atlas_, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, picturesTexture_);
  glUniform1i(pictures_, 1);
  glActiveTexture(GL_TEXTURE0);
  glUniform1f(outlineWidth_, settings.textOutline * font_.distancePerEm());
  glUniform4fv(outlineColor_, 1, glm::value_ptr(settings.textOutlineColor));
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  gl::UseAlphaBlending();
  // Blended quads test depth but do not write it. If they did, quads lying in the same plane, such
  // as a label on its panel, could reject one another by depth.
  glDepthMask(GL_FALSE);
  int draws = 0;
  if (!world_.empty()) {
    if (settings.worldCanvasesOnTop) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
    }
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(world_.vertices().size()));
    ++draws;
  }
  if (!screen_.empty()) {
    glDisable(GL_DEPTH_TEST);
    // One unit is one framebuffer pixel, with the origin at the bottom left and y up.
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(framebuffer.x), 0.0f, static_cast<float>(framebuffer.y));
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(pixels));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(world_.vertices().size()),
                 static_cast<GLsizei>(screen_.vertices().size()));
    ++draws;
  }
  return draws;
}

}  // namespace engine
