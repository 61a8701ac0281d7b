/*
 * Draws a frame with OpenGL ES 3: mesh renderers are grouped into instanced batches and culled,
 * then the shadow map, sky, opaque meshes, particles, transparent meshes, ribbons and interface
 * are drawn in that order. Renderer is a thin front over State, which holds the GL objects and
 * does the work, either from the end-of-frame event or from a direct call to Draw. Mesh vertices
 * are uploaded again only when their library revision changes, and instance data only when a batch
 * or the pass's matrix changes. The window's context has to be current before anything here
 * touches GL, so both the constructor and the destructor make it so first.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectsPass.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlHelpers.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

using gl::Offset;

// Casters behind the view's shadow sphere, toward the sun, still throw shadows into it.
constexpr float kShadowCasterReach = 60.0f;

// The sun used without a Light in the scene: a Light's defaults, shining from the upper left-behind.
struct SunParams {
  // Not quite unit length (its squared length is about 1.006); Sun() normalises it before use.
  glm::vec3 direction{0.62f, -0.77f, 0.17f};
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.85f;
  bool shadows = true;
  float shadowStrength = 0.65f;
  glm::vec3 sky{0.62f, 0.70f, 0.82f};
  glm::vec3 ground{0.42f, 0.38f, 0.33f};
  // Scales both the sky and the ground colour before they reach the mesh shader.
  float ambient = 0.5f;
};

}  // namespace

struct Renderer::State {
  State(Runtime& r, Window& w, RendererSettings s) : runtime(r), window(w), settings(s) {}

  // Held by reference: the runtime and the window must outlive the renderer, whose destructor
  // still uses both.
  Runtime& runtime;
  Window& window;
  RendererSettings settings;
  // 0 means not subscribed; the destructor then has nothing to remove.
  EventToken endOfFrame = 0;
  // Stays false when Init fails, and Draw then stops after the clear.
  bool ready = false;
  RenderStats stats;

  GlProgram meshProgram, depthProgram, skyProgram;
  struct {
    GLint viewProjection, lightViewProjection, normalOffset, toSun, sunColor, skyAmbient, groundAmbient,
        shadowStrength, shadowsOn, shadowMap, shadowTexel, lit, cameraPosition, fogColor, fog;
  } mesh{};
  GLint depthLightViewProjection = -1;
  GLint skyInverse = -1, skyHorizon = -1, skyZenith = -1;
  // The revision starts at the largest 64-bit value so that a new entry is not mistaken for one
  // already uploaded.
  struct GpuMesh {
    GLuint vbo = 0;
    GLsizei count = 0;
    std::uint64_t revision = ~std::uint64_t{0};
  };
  // Indexed by mesh id, like the library; entries of meshes no batch has used yet keep vbo 0.
  std::vector<GpuMesh> meshes;
  // One pass's instances of a batch: those in that pass's view, uploaded when the batch or the view changed.
  struct GpuStream {
    GLuint vao = 0;
    GLuint buffer = 0;
    std::size_t capacity = 0;
    GLsizei count = 0;
    std::uint64_t revision = 0;
    // All zeros at first, which no usable view-projection equals, so the first Fill uploads
    // whatever the batch's revision is.
    glm::mat4 viewProjection{0};
  };
  struct GpuBatch {
    BatchKey key;
    // The camera and the sun see different instances of the same batch, so each has its own buffer
    // and its own cached matrix.
    GpuStream view, shadow;
    // Set by GpuFor during a frame; the sweep at the end of Draw frees the entries left unset and
    // clears the flag on the others.
    bool used = false;
  };
  // Plain GL names without a destructor: entries can be copied and moved by the vector, but their
  // objects are freed only through DeleteBatch.
  std::vector<GpuBatch> gpuBatches;
  InstanceBatcher batcher;
  std::vector<std::size_t> drawOrder;  // batch indices in render-queue order, reused each pass
  // Scratch space for Fill, kept between calls to reuse its memory.
  std::vector<InstanceData> visibleInstances;
  std::vector<Frustum> frustums;

  // Bound for the sky, which is drawn without any vertex attributes.
  GLuint emptyVao = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  // Written by ComputeShadow, then read by the shadow pass and by the mesh shader, which must
  // agree on it.
  glm::mat4 lightViewProjection{1};
  // Size in metres of one shadow map texel; the mesh shader's normal offset is derived from it.
  float shadowTexelWorld = 0;

  EffectsPass effects;
  UiPass ui;

  bool Init();
  void Release();
  void Draw();
  void CountDraw(int n = 1) { stats.drawCalls += n; }

  SunParams Sun() const;
  void SyncMeshes(const MeshLibrary& library);
  GpuBatch& GpuFor(const InstanceBatch& batch);
  void MakeStream(GpuStream& stream, MeshId mesh);
  // Fills the stream with the batch's instances in view; returns how many there are.
  GLsizei Fill(GpuStream& stream, std::size_t batchIndex, const Frustum& frustum,
               const glm::mat4& viewProjection);
  void DeleteBatch(GpuBatch& batch);
  void ComputeShadow(const Camera& camera, float aspect, const glm::vec3& lightDirection);
  void DrawShadows();
  void DrawSky(const Camera& camera, float aspect);
  void DrawBatches(bool transparent, const glm::mat4& viewProjection);
};

// Builds the programs, looks up their uniforms and creates the shadow map. The first program or
// pass that fails ends it with false, while an incomplete shadow framebuffer only turns shadows
// off. Needs a current GL context.
bool Renderer::State::Init() {
  using namespace shaders;
  bool ok = meshProgram.Build("mesh", kMeshVertex, kMeshFragment) &&
            depthProgram.Build("depth", kDepthVertex, kDepthFragment) &&
            skyProgram.Build("sky", kSkyVertex, kSkyFragment) && effects.Init() && ui.Init(runtime);
  if (!ok) return false;
  const GlProgram& m = meshProgram;
  // Filled by position: this list must keep the order in which the fields of `mesh` are declared,
  // or values would go to the wrong uniforms.
  mesh = {m.Uniform("uViewProjection"),
          m.Uniform("uLightViewProjection"),
          m.Uniform("uNormalOffset"),
          m.Uniform("uToSun"),
          m.Uniform("uSunColor"),
          m.Uniform("uSkyAmbient"),
          m.Uniform("uGroundAmbient"),
          m.Uniform("uShadowStrength"),
          m.Uniform("uShadowsOn"),
          m.Uniform("uShadowMap"),
          m.Uniform("uShadowTexel"),
          m.Uniform("uLit"),
          m.Uniform("uCameraPosition"),
          m.Uniform("uFogColor"),
          m.Uniform("uFog")};
  depthLightViewProjection = depthProgram.Uniform("uLightViewProjection");
  skyInverse = skyProgram.Uniform("uInverseViewProjection");
  skyHorizon = skyProgram.Uniform("uHorizon");
  skyZenith = skyProgram.Uniform("uZenith");
  glGenVertexArrays(1, &emptyVao);

  if (settings.shadows) {
    const int size = std::clamp(settings.shadowMapSize, 256, 4096);
    // The clamped size is written back because the viewport, the texel size and the shader all
    // read it from the settings: a request for 8192 gives 4096 everywhere.
    settings.shadowMapSize = size;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // ES 3 allows linear filtering of a depth texture only with the compare mode set below;
    // without it the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup returns the result of comparing a reference depth with the stored one, not the
    // depth itself: lit where the reference is less than or equal.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has depth only, so there is no colour buffer to write or read.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("[Renderer] The shadow map framebuffer is incomplete: shadows are off.");
      glDeleteFramebuffers(1, &shadowFbo);
      glDeleteTextures(1, &shadowTexture);
      // Zero names are what Draw tests to skip the shadow pass and Release to skip the deletes.
      shadowFbo = shadowTexture = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  return true;
}

// Frees the GL objects State created itself. The context must be current. After a failed Init some
// names are still 0, which GL's delete calls ignore.
void Renderer::State::Release() {
  for (GpuMesh& m : meshes) glDeleteBuffers(1, &m.vbo);
  for (GpuBatch& b : gpuBatches) DeleteBatch(b);
  meshes.clear();
  gpuBatches.clear();
  glDeleteVertexArrays(1, &emptyVao);
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
}

// Starts from the default sun and overwrites it with the scene's Light if there is one. The
// returned direction has unit length, which ComputeShadow relies on for its distances.
SunParams Renderer::State::Sun() const {
  SunParams sun;
  if (Light* light = Light::Sun(runtime)) {
    glm::vec3 d = light->direction();
    // A direction shorter than 0.0001 keeps the default, since normalising a zero vector would
    // give NaN.
    if (glm::dot(d, d) > 1e-8f) sun.direction = d;
    sun.color = light->color;
    sun.intensity = light->intensity;
    sun.shadows = light->shadows;
    sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    sun.sky = light->ambientSkyColor;
    sun.ground = light->ambientGroundColor;
    sun.ambient = light->ambientIntensity;
  }
  sun.direction = glm::normalize(sun.direction);
  return sun;
}

// Uploads the meshes that current batches use and whose revision changed. Has to run before
// GpuFor, because MakeStream records the mesh's buffer name in a vertex array.
void Renderer::State::SyncMeshes(const MeshLibrary& library) {
  if (meshes.size() < library.size()) meshes.resize(library.size());
  for (const InstanceBatch& batch : batcher.batches()) {
    GpuMesh& m = meshes[static_cast<std::size_t>(batch.key.mesh)];
    if (m.revision == library.Revision(batch.key.mesh)) continue;
    const Mesh& source = library.Get(batch.key.mesh);
    if (m.vbo == 0) glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // New data goes into the same buffer name, so vertex arrays that already refer to it stay
    // valid after a mesh changes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices.size() * sizeof(Vertex)),
                 source.vertices.data(), GL_STATIC_DRAW);
    m.count = static_cast<GLsizei>(source.vertices.size());
    m.revision = library.Revision(batch.key.mesh);
  }
}

// Sets up one vertex array fed by two buffers: locations 0 to 2 advance per vertex from the mesh,
// 3 to 7 per instance from the stream. Each attribute pointer captures the array buffer bound at
// that moment, so the instance buffer is bound only after the mesh attributes are set.
void Renderer::State::MakeStream(GpuStream& stream, MeshId meshId) {
  glGenVertexArrays(1, &stream.vao);
  glGenBuffers(1, &stream.buffer);
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, meshes[static_cast<std::size_t>(meshId)].vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  glBindBuffer(GL_ARRAY_BUFFER, stream.buffer);
  // A mat4 attribute takes four locations, one per column: column 2 goes to location 5, 32 bytes
  // into the model matrix.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(3 + c);
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(offsetof(InstanceData, model) + sizeof(glm::vec4) * c));
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(3 + c, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        Offset(offsetof(InstanceData, color)));
  glVertexAttribDivisor(7, 1);
  glBindVertexArray(0);
}

// Leaves the old names in the entry, so the caller has to drop the batch right afterwards, as
// Release and the sweep in Draw do.
void Renderer::State::DeleteBatch(GpuBatch& batch) {
  for (GpuStream* s : {&batch.view, &batch.shadow}) {
    if (s->vao != 0) glDeleteVertexArrays(1, &s->vao);
    if (s->buffer != 0) glDeleteBuffers(1, &s->buffer);
  }
}

// Finds the GL side of a batch by its key, creating it on first sight, and marks it used for this
// frame. The reference holds only until the next new batch is added, since the vector may then
// move its entries.
Renderer::State::GpuBatch& Renderer::State::GpuFor(const InstanceBatch& batch) {
  auto it = std::find_if(gpuBatches.begin(), gpuBatches.end(),
                         [&](const GpuBatch& g) { return g.key == batch.key; });
  if (it == gpuBatches.end()) {
    GpuBatch g;
    g.key = batch.key;
    MakeStream(g.view, batch.key.mesh);
    MakeStream(g.shadow, batch.key.mesh);
    gpuBatches.push_back(g);
    it = gpuBatches.end() - 1;
  }
  it->used = true;
  return *it;
}

GLsizei Renderer::State::Fill(GpuStream& stream, std::size_t batchIndex, const Frustum& frustum,
                              const glm::mat4& viewProjection) {
  const InstanceBatch& batch = batcher.batches()[batchIndex];
  // The matrix is compared exactly: with a still camera and an unchanged batch nothing is gathered
  // or uploaded, and a cached count of 0 is reused as well.
  if (stream.revision == batch.revision && stream.viewProjection == viewProjection) return stream.count;
  visibleInstances.clear();
  batcher.GatherVisible(batchIndex, frustum, visibleInstances);
  gl::Upload(stream.buffer, stream.capacity, visibleInstances.data(),
             visibleInstances.size() * sizeof(InstanceData));
  stream.count = static_cast<GLsizei>(visibleInstances.size());
  stream.revision = batch.revision;
  stream.viewProjection = viewProjection;
  return stream.count;
}

// Fits an orthographic light view around the sphere that encloses the near part of the camera's
// view. The light direction must have unit length: it is scaled in metres and its y is compared
// with 0.99.
void Renderer::State::ComputeShadow(const Camera& camera, float aspect, const glm::vec3& lightDirection) {
  // The sphere around the part of the view that gets shadows, in whole metres so it does not shimmer.
  const float nearPlane = camera.nearClipPlane;
  // The shadow range ends at the nearer of the camera's far plane and the shadow distance, but at
  // least a metre past the near plane so the projection stays valid. With near 0.1, far 500 and
  // distance 40 it ends at 40; with distance 0 at 1.1.
  const float farPlane = std::max(nearPlane + 1.0f, std::min(camera.farClipPlane, settings.shadowDistance));
  const glm::mat4 slice =
      CameraState::Projection(camera.fieldOfView, aspect, nearPlane, farPlane) * camera.ViewMatrix();
  const glm::mat4 inverse = glm::inverse(slice);
  glm::vec3 corners[8];
  glm::vec3 centre(0);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs of a clip-space corner: i = 5 gives (1, -1, 1). The
    // inverse takes it to world space once divided by w.
    glm::vec4 p = inverse * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    corners[i] = glm::vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
  radius = std::ceil(radius);
  // A nearly vertical light would be parallel to the usual up vector, and the view matrix could
  // not be built from the two.
  const glm::vec3 up = std::abs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stands behind the sphere by the caster reach. With radius 24 it is 84 m from the
  // centre, and the projection's depth of 108 m ends exactly at the sphere's far side.
  glm::mat4 view = glm::lookAtLH(centre - lightDirection * (radius + kShadowCasterReach), centre, up);
  // Move the view by whole texels so that edges stay put while the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(settings.shadowMapSize);
  glm::vec4 origin = view * glm::vec4(centre, 1);
  glm::vec2 snapped = glm::round(glm::vec2(origin) / texel) * texel;
  view = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0)) * view;
  const glm::mat4 projection =
      glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kShadowCasterReach);
  lightViewProjection = projection * view;
  // For a radius of 24 and a 2048 map this is 48 / 2048, about 0.023 m.
  shadowTexelWorld = texel;
}

// Renders the casters' depth from the sun, using the matrix ComputeShadow has just stored. It
// leaves the viewport at the map's size, so the caller has to set it back.
void Renderer::State::DrawShadows() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, settings.shadowMapSize, settings.shadowMapSize);
  // glClear obeys the depth mask, which the sky and transparent passes switch off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depthProgram.Use();
  glUniformMatrix4fv(depthLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  const Frustum lightFrustum = Frustum::FromMatrix(lightViewProjection);
  const auto& batches = batcher.batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const InstanceBatch& batch = batches[i];
    if (!batch.key.castShadows || batch.key.material == MeshMaterial::Transparent) continue;
    // A cheap test of the whole batch's box, before Fill looks at single instances.
    if (!lightFrustum.IntersectsBox(batch.boundsMin, batch.boundsMax)) continue;
    GpuStream& stream = GpuFor(batch).shadow;
    const GLsizei count = Fill(stream, i, lightFrustum, lightViewProjection);
    if (count == 0) continue;
    glBindVertexArray(stream.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, meshes[static_cast<std::size_t>(batch.key.mesh)].count, count);
    CountDraw();
    ++stats.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Covers the whole screen with one triangle, so it must come after the clear and before the
// meshes. It leaves depth testing and depth writes off; DrawBatches sets both again.
void Renderer::State::DrawSky(const Camera& camera, float aspect) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyProgram.Use();
  // Lets the shader turn screen positions back into view directions.
  glm::mat4 inverse = glm::inverse(camera.ViewProjectionMatrix(aspect));
  glUniformMatrix4fv(skyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(skyHorizon, 1, glm::value_ptr(glm::vec3(camera.backgroundColor)));
  glUniform3fv(skyZenith, 1, glm::value_ptr(glm::vec3(camera.skyColor)));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw();
}

// Draws either the transparent batches or all the others. The mesh program must already be in use,
// because `uLit` is set per batch on whichever program is current.
void Renderer::State::DrawBatches(bool transparent, const glm::mat4& viewProjection) {
  const Frustum viewFrustum = Frustum::FromMatrix(viewProjection);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  if (transparent) {
    gl::UseAlphaBlending();
    // Transparent surfaces are still hidden by opaque ones in front, but write no depth and so do
    // not cut each other out.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  const auto& batches = batcher.batches();
  // In render-queue order (a stable sort: batches of one queue keep their order).
  drawOrder.clear();
  for (std::size_t i = 0; i < batches.size(); ++i) drawOrder.push_back(i);
  // Indices are sorted rather than the batches, as Fill needs the batch's place in the batcher.
  // Queues 2, 1, 2 give the order 1, 0, 2.
  std::stable_sort(drawOrder.begin(), drawOrder.end(), [&batches](std::size_t a, std::size_t b) {
    return batches[a].key.renderQueue < batches[b].key.renderQueue;
  });
  for (const std::size_t i : drawOrder) {
    const InstanceBatch& batch = batches[i];
    if ((batch.key.material == MeshMaterial::Transparent) != transparent || !batch.visible) continue;
    GpuStream& stream = GpuFor(batch).view;
    // Culling took every registered camera into account, so a batch that passed may still have no
    // instance in this view.
    const GLsizei count = Fill(stream, i, viewFrustum, viewProjection);
    if (count == 0) continue;
    glUniform1f(mesh.lit, batch.key.material == MeshMaterial::Unlit ? 0.0f : 1.0f);
    glBindVertexArray(stream.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, meshes[static_cast<std::size_t>(batch.key.mesh)].count, count);
    CountDraw();
  }
}

// Runs the whole frame: update and cull the batches, bring the GL side up to date, draw the
// passes, then free what is no longer used. Without a main camera only the clear and the interface
// pass remain.
void Renderer::State::Draw() {
  const auto start = std::chrono::steady_clock::now();
  stats = {};
  const glm::ivec2 framebuffer = window.framebufferSize();
  // Returning here also avoids dividing by a zero height below; the statistics stay at zero.
  if (framebuffer.x <= 0 || framebuffer.y <= 0) return;  // minimised
  RenderRegistry& registry = runtime.System<RenderRegistry>();
  MeshLibrary& library = runtime.System<MeshLibrary>();
  Camera* camera = Camera::Main(runtime);
  const float aspect = static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y);

  if (camera != nullptr) {
    // Billboards turn before the batches are updated and culled, so that neither step works with
    // last frame's facing.
    for (Billboard* billboard : registry.billboards()) billboard->FaceCamera(*camera);
  }
  stats.batchesRebuilt =
      batcher.Update(registry.meshRenderers(), registry.meshRenderersVersion(), library).batchesRebuilt;
  frustums.clear();
  // All cameras count for visibility, though only the main one is drawn here.
  for (Camera* c : registry.cameras()) {
    frustums.push_back(Frustum::FromMatrix(c->ViewProjectionMatrix(aspect)));
  }
  batcher.Cull(frustums);
  for (MeshRenderer* r : registry.meshRenderers()) stats.visibleRenderers += r->isVisible() ? 1 : 0;
  stats.batches = batcher.drawCallCount();
  stats.instances = batcher.instanceCount();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glFrontFace(GL_CW);  // the camera shows +x on the right: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  if (!ready) {
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Must precede GpuFor, which needs the mesh buffers to exist.
  SyncMeshes(library);
  // Includes batches out of view, so that looking away does not free their buffers and looking
  // back does not create them again.
  for (const InstanceBatch& batch : batcher.batches()) GpuFor(batch);  // keeps the GL side of every batch
  glm::mat4 viewProjection(1);
  if (camera != nullptr) {
    const SunParams sun = Sun();
    // The framebuffer name is 0 when shadows are off in the settings or the map could not be made.
    const bool shadows = shadowFbo != 0 && sun.shadows && sun.shadowStrength > 0;
    if (shadows) {
      ComputeShadow(*camera, aspect, sun.direction);
      DrawShadows();
      glViewport(0, 0, framebuffer.x, framebuffer.y);
    }
    glDepthMask(GL_TRUE);
    const glm::vec4 bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(*camera, aspect);

    viewProjection = camera->ViewProjectionMatrix(aspect);
    meshProgram.Use();
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(mesh.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // One and a half shadow texels, about 0.035 m for a texel of 0.023 m.
    glUniform1f(mesh.normalOffset, shadowTexelWorld * 1.5f);
    // The sun's direction points the way the light travels; the shader takes the opposite one.
    glUniform3fv(mesh.toSun, 1, glm::value_ptr(-sun.direction));
    glUniform3fv(mesh.sunColor, 1, glm::value_ptr(sun.color * sun.intensity));
    glUniform3fv(mesh.skyAmbient, 1, glm::value_ptr(sun.sky * sun.ambient));
    glUniform3fv(mesh.groundAmbient, 1, glm::value_ptr(sun.ground * sun.ambient));
    glUniform1f(mesh.shadowStrength, sun.shadowStrength);
    glUniform1f(mesh.shadowsOn, shadows ? 1.0f : 0.0f);
    const float texel = 1.0f / static_cast<float>(settings.shadowMapSize);
    glUniform2f(mesh.shadowTexel, texel, texel);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(mesh.shadowMap, 1);
    gl::SetFog(mesh.cameraPosition, mesh.fogColor, mesh.fog, *camera);
    DrawBatches(false, viewProjection);
    CountDraw(effects.DrawParticles(registry, *camera, viewProjection, stats));
    // The particle pass may have changed the program. The uniforms set above are kept by the
    // program object, so making it current again is enough.
    meshProgram.Use();
    DrawBatches(true, viewProjection);
    CountDraw(effects.DrawRibbons(registry, *camera, viewProjection, Time::TimeSinceStart(), stats));
  } else {
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Also runs without a camera, with a null pointer and an identity matrix, so the interface pass
  // must accept both.
  CountDraw(ui.Draw(runtime, camera, viewProjection, framebuffer, settings, stats));
  glBindVertexArray(0);

  // GL objects of batches that no longer exist.
  for (auto it = gpuBatches.begin(); it != gpuBatches.end();) {
    // Erasing returns the next entry, so the iterator advances by hand only for the batches that
    // are kept.
    if (!it->used) {
      DeleteBatch(*it);
      it = gpuBatches.erase(it);
    } else {
      it->used = false;
      ++it;
    }
  }
  stats.drawMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Init needs the context made current here. The end-of-frame callback captures `this`, so the
// renderer must stay in place until its destructor removes it. With `drawOnEndOfFrame` off, the
// owner calls Draw itself.
Renderer::Renderer(Runtime& runtime, Window& window, RendererSettings settings)
    : state_(std::make_unique<State>(runtime, window, settings)) {
  window.MakeCurrent();
  state_->ready = state_->Init();
  if (!state_->ready) Log::Error("[Renderer] The shaders did not build: only the clear colour is drawn.");
  if (settings.drawOnEndOfFrame) state_->endOfFrame = runtime.onEndOfFrame.Add([this] { Draw(); });
  // World-space canvases take pointers once the interface knows where the camera shows them.
  runtime.System<UiInput>().SetWorldToScreen([&runtime](const glm::vec3& p) -> std::optional<glm::vec2> {
    // The main camera is looked up on each call, so a change of camera needs no new registration;
    // without one there is no screen position.
    const Camera* camera = Camera::Main(runtime);
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreenPoint(p, Screen::size());
  });
}

// Unhooks the callbacks first, then frees the GL objects. UiInput is looked up with FindSystem and
// may be absent by then.
Renderer::~Renderer() {
  if (state_->endOfFrame != 0) state_->runtime.onEndOfFrame.Remove(state_->endOfFrame);
  if (UiInput* input = state_->runtime.FindSystem<UiInput>()) input->SetWorldToScreen({});
  // GL deletes act on the current context, which may be another one by now.
  state_->window.MakeCurrent();
  state_->Release();
}

bool Renderer::ready() const {
  return state_->ready;
}
void Renderer::Draw() {
  state_->Draw();
}
// The reference stays valid as long as the renderer, but each Draw resets and refills what it
// refers to.
const RenderStats& Renderer::lastFrameStats() const {
  return state_->stats;
}
FontAtlas& Renderer::font() {
  return state_->ui.font();
}
// With shadows on, the shadow map size is the clamped one, not necessarily the one asked for.
const RendererSettings& Renderer::settings() const {
  return state_->settings;
}

// Copies the window's framebuffer into an RGBA image with the top row first, or returns an empty
// image when the window has no area. It does not make the context current itself.
PixelImage Renderer::ReadPixels() const {
  PixelImage image;
  const glm::ivec2 size = state_->window.framebufferSize();
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows follow each other without padding, as the buffer's width * 4 layout expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 change places and the middle
  // one stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  return ReadPixels().SavePng(path);
}

}  // namespace engine
