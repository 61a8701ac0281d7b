/*
 * Gathers particles, lines and trails from the registry into CPU arrays each frame, uploads them
 * and draws each kind with its own program. Init must succeed before either draw method runs,
 * since it makes the programs, vertex arrays and buffers they bind. The vectors are members so
 * that their storage is reused from frame to frame. Both draws return before touching GL when
 * there is nothing to show.
 */
#include "engine/render/EffectsPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlHelpers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Shaders.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

using gl::Offset;

// Both programs are built before any vertex array or buffer is generated, so a failed build
// returns with those names still 0. Uniform locations are looked up once here and kept for the
// draws.
bool EffectsPass::Init() {
  if (!particleProgram_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) ||
      !ribbonProgram_.Build("ribbons", shaders::kRibbonVertex, shaders::kRibbonFragment)) {
    return false;
  }
  const GlProgram& p = particleProgram_;
  particle_ = {p.Uniform("uViewProjection"), p.Uniform("uCameraRight"), p.Uniform("uCameraUp"),
               p.Uniform("uCameraPosition"), p.Uniform("uFogColor"),    p.Uniform("uFog")};
  const GlProgram& r = ribbonProgram_;
  ribbon_ = {r.Uniform("uViewProjection"), r.Uniform("uCameraPosition"), r.Uniform("uFogColor"),
             r.Uniform("uFog")};

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Each particle is two vec4s, 32 bytes: attribute 0 at offset 0 is centre and size, attribute 1
  // at offset 16 is colour. The divisor of 1 advances them once per instance instead of once per
  // vertex.
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4) * 2, Offset(sizeof(glm::vec4) * a));
    glVertexAttribDivisor(a, 1);
  }
  glGenVertexArrays(1, &ribbonVao_);
  glGenBuffers(1, &ribbonVbo_);
  glBindVertexArray(ribbonVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        Offset(offsetof(RibbonVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        Offset(offsetof(RibbonVertex, color)));
  glBindVertexArray(0);
  return true;
}

EffectsPass::~EffectsPass() {
  const GLuint arrays[] = {particleVao_, ribbonVao_};
  // OpenGL ignores the name 0, so names that Init never filled are harmless here.
  glDeleteVertexArrays(2, arrays);
  const GLuint buffers[] = {particleVbo_, ribbonVbo_};
  glDeleteBuffers(2, buffers);
}

int EffectsPass::DrawParticles(const RenderRegistry& registry, const Camera& camera,
                               const glm::mat4& viewProjection, RenderStats& stats) {
  particleData_.clear();
  for (ParticleSystem* system : registry.particleSystems()) {
    for (const ParticleSystem::Particle& p : system->particles()) {
      particleData_.emplace_back(system->WorldPositionOf(p), system->SizeOf(p));
      particleData_.push_back(system->ColorOf(p));
    }
  }
  // Two entries were pushed per particle, so 6 entries mean 3 particles. The count goes into the
  // stats before the early return, so that an empty frame reports 0.
  const std::size_t count = particleData_.size() / 2;
  stats.particles = count;
  if (count == 0) return 0;
  gl::Upload(particleVbo_, particleCapacity_, particleData_.data(), particleData_.size() * sizeof(glm::vec4));
  glEnable(GL_DEPTH_TEST);
  // Particles test depth but do not write it, or a near transparent disc would hide those drawn
  // after it. The mask is still off on return, so a later pass that writes or clears depth must
  // turn it back on.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  gl::UseAlphaBlending();
  particleProgram_.Use();
  glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(particle_.cameraRight, 1, glm::value_ptr(camera.transform().right()));
  glUniform3fv(particle_.cameraUp, 1, glm::value_ptr(camera.transform().up()));
  gl::SetFog(particle_.cameraPosition, particle_.fogColor, particle_.fog, camera);
  glBindVertexArray(particleVao_);
  // No per-vertex attribute is enabled, so the six vertices (two triangles) of an instance differ
  // only by gl_VertexID.
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
  return 1;
}

int EffectsPass::DrawRibbons(const RenderRegistry& registry, const Camera& camera,
                             const glm::mat4& viewProjection, double now, RenderStats& stats) {
  const glm::vec3 eye = camera.transform().position();
  ribbonVertices_.clear();
  for (LineRenderer* line : registry.lineRenderers()) {
    line->GetWorldPositions(linePositions_);
    ribbonPoints_.clear();
    const std::size_t n = linePositions_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // The fraction goes by point index, not by length: three points get 0, 0.5 and 1 however
      // they are spaced. A single point takes the start values and avoids dividing by zero.
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      ribbonPoints_.push_back({linePositions_[i], glm::mix(line->startWidth, line->endWidth, t),
                               glm::mix(line->startColor, line->endColor, t)});
    }
    RibbonBuilder::AddStrip(ribbonVertices_, ribbonPoints_, eye, line->loop);
  }
  for (TrailRenderer* trail : registry.trailRenderers()) {
    ribbonPoints_.clear();
    // The floor keeps a trail time of zero from dividing by zero below.
    const float life = std::max(trail->time, 1e-3f);
    // The start values belong to the head (the object), the end values to the oldest point.
    auto add = [&](const TrailRenderer::Point& p) {
      // With a life of 2, a point laid at 9.5 has t = 0.25 at now = 10. The subtraction is done in
      // double, before the cast, so that small ages stay exact as the clock grows.
      float t = std::clamp(static_cast<float>(now - p.time) / life, 0.0f, 1.0f);
      ribbonPoints_.push_back({p.position, glm::mix(trail->startWidth, trail->endWidth, t),
                               glm::mix(trail->startColor, trail->endColor, t)});
    };
    for (const TrailRenderer::Point& p : trail->points()) add(p);
    // The head is added after the stored points, so the strip ends at the object.
    if (const TrailRenderer::Point* head = trail->head()) add(*head);
    RibbonBuilder::AddStrip(ribbonVertices_, ribbonPoints_, eye, false);
  }
  // The vertices are a plain triangle list without indices, three to a triangle.
  stats.ribbonTriangles = ribbonVertices_.size() / 3;
  if (ribbonVertices_.empty()) return 0;
  gl::Upload(ribbonVbo_, ribbonCapacity_, ribbonVertices_.data(),
             ribbonVertices_.size() * sizeof(RibbonVertex));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  gl::UseAlphaBlending();
  ribbonProgram_.Use();
  glUniformMatrix4fv(ribbon_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl::SetFog(ribbon_.cameraPosition, ribbon_.fogColor, ribbon_.fog, camera);
  glBindVertexArray(ribbonVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbonVertices_.size()));
  return 1;
}

}  // namespace engine
