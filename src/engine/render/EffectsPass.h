// The renderer's pass for effects: every particle system's live particles as camera-facing soft discs in
// one instanced draw, then every line and trail as camera-facing ribbons in one more. Blended over the
// opaque world, depth-tested, fogged like it. Needs a current GL context.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

class Camera;
class RenderRegistry;
struct RenderStats;

class EffectsPass {
 public:
  EffectsPass() = default;
  ~EffectsPass();
  EffectsPass(const EffectsPass&) = delete;
  EffectsPass& operator=(const EffectsPass&) = delete;

  bool Init();
  // Each returns the draw calls made (0 when there is nothing to draw).
  int DrawParticles(const RenderRegistry& registry, const Camera& camera, const glm::mat4& viewProjection,
                    RenderStats& stats);
  int DrawRibbons(const RenderRegistry& registry, const Camera& camera, const glm::mat4& viewProjection,
                  double now, RenderStats& stats);

 private:
  GlProgram particleProgram_, ribbonProgram_;
  struct {
    int viewProjection, cameraRight, cameraUp, cameraPosition, fogColor, fog;
  } particle_{};
  struct {
    int viewProjection, cameraPosition, fogColor, fog;
  } ribbon_{};
  unsigned particleVao_ = 0, particleVbo_ = 0, ribbonVao_ = 0, ribbonVbo_ = 0;
  std::size_t particleCapacity_ = 0, ribbonCapacity_ = 0;
  std::vector<glm::vec4> particleData_;  // centre and size, then colour, per particle
  std::vector<RibbonVertex> ribbonVertices_;
  std::vector<RibbonPoint> ribbonPoints_;
  std::vector<glm::vec3> linePositions_;
};

}  // namespace engine
