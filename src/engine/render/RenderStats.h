// What the last frame cost the renderer: draw calls by pass, what they drew, and the CPU time spent.
#pragma once

#include <cstddef>

namespace engine {

struct RenderStats {
  int drawCalls = 0;  // every pass, shadows included
  int shadowDrawCalls = 0;
  int batches = 0;  // instanced mesh batches
  std::size_t instances = 0;
  std::size_t visibleRenderers = 0;
  std::size_t particles = 0;
  std::size_t ribbonTriangles = 0;
  std::size_t uiTriangles = 0;
  int batchesRebuilt = 0;
  // Time spent in Draw: building the frame and handing it to GL (a software GL rasterises during some of
  // those calls, so there it includes drawing).
  double drawMilliseconds = 0;
};

}  // namespace engine
