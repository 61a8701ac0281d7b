// Draws the runtime's scenes into a Window after each frame (on Runtime::onEndOfFrame): the main camera's
// view of the mesh renderers (instanced by mesh), lit by the sun with soft shadows and sky light, faded
// into the sky with distance; particles, lines and trails; world-space canvases; then the screen-space
// interface on top. It only reads components: game code never calls it (it also tells the interface's
// pointer routing where the camera shows world-space canvases). Owns its GL resources: destroy it before
// its window and its runtime.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Runtime;
class Window;
class FontAtlas;

struct RendererSettings {
  bool shadows = true;
  int shadowMapSize = 2048;
  // Shadows are cast in this far of the camera's view (metres); beyond it the world is unshadowed.
  float shadowDistance = 55.0f;
  // Text outline, in ems, and its colour.
  float textOutline = 0.09f;
  glm::vec4 textOutlineColor{0.1f, 0.1f, 0.14f, 0.75f};
  // World-space canvases (labels and bubbles over the world) are drawn over the scene, never hidden
  // behind a tree or a hill; off, they are depth-tested like the meshes.
  bool worldCanvasesOnTop = true;
  // Draw automatically at the end of every runtime frame.
  bool drawOnEndOfFrame = true;
};

class Renderer {
 public:
  Renderer(Runtime& runtime, Window& window, RendererSettings settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when a shader failed to build (logged); Draw then only clears the screen.
  bool ready() const;

  // Draws the frame into the window's back buffer (the runtime's end of frame does it when enabled).
  void Draw();
  const RenderStats& lastFrameStats() const;

  // The frame just drawn (call before SwapBuffers), top row first.
  PixelImage ReadPixels() const;
  bool SaveScreenshot(const std::string& path) const;

  FontAtlas& font();
  const RendererSettings& settings() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
