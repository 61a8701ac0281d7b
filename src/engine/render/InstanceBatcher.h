// Groups the enabled mesh renderers into one instanced batch per mesh, material and shadow setting, so a
// whole world draws in a few dozen draw calls. A batch's instance data (model matrix and colour) is
// rebuilt only when one of its renderers moved (Transform::changeCount) or changed; a renderer joining or
// leaving rebuilds all batches. Pure CPU: the renderer uploads a batch when its revision changes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Frustum;

struct InstanceData {
  glm::mat4 model{1};
  glm::vec4 color{1};
};

struct BatchKey {
  MeshId mesh = kNoMesh;
  MeshMaterial material = MeshMaterial::Lit;
  bool castShadows = true;
  int renderQueue = MeshRenderer::kGeometryQueue;
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct InstanceBatch {
  BatchKey key;
  std::vector<InstanceData> instances;
  // World bounds of every instance.
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};
  // Changes whenever `instances` changes.
  std::uint64_t revision = 0;
  // Set by Cull: some instance is in view.
  bool visible = true;
};

class InstanceBatcher {
 public:
  struct UpdateResult {
    bool rebuiltAll = false;
    int batchesRebuilt = 0;
  };

  // Brings the batches up to date with `renderers` (the registry's list; `membershipVersion` its
  // version). Cheap when nothing moved: one change-count check per renderer.
  UpdateResult Update(const std::vector<MeshRenderer*>& renderers, std::uint64_t membershipVersion,
                      const MeshLibrary& library);

  // Sets each renderer's isVisible (seen by any of the frustums) and each batch's visible flag.
  void Cull(const std::vector<Frustum>& frustums);
  // Appends the instances of batch `index` whose bounds touch `frustum`: what one pass has to draw.
  void GatherVisible(std::size_t index, const Frustum& frustum, std::vector<InstanceData>& out) const;

  const std::vector<InstanceBatch>& batches() const { return batches_; }
  // The draw calls one pass over the batches takes (every batch holds at least one instance).
  int drawCallCount() const { return static_cast<int>(batches_.size()); }
  std::size_t instanceCount() const;

 private:
  struct Entry {
    MeshRenderer* renderer;
    std::uint64_t transformChange;
    std::uint64_t version;
    int batch;  // -1: not drawn (unknown mesh)
    glm::vec3 sphereCenter;
    float sphereRadius;
  };
  void RebuildAll(const std::vector<MeshRenderer*>& renderers, const MeshLibrary& library);
  void Refill(int batchIndex, const MeshLibrary& library);
  BatchKey KeyOf(const MeshRenderer& renderer, const MeshLibrary& library);

  std::vector<InstanceBatch> batches_;
  std::vector<std::vector<int>> members_;  // per batch: indices into entries_
  std::vector<Entry> entries_;
  std::uint64_t membershipVersion_ = ~std::uint64_t{0};
  std::uint64_t libraryVersion_ = ~std::uint64_t{0};
  std::uint64_t nextRevision_ = 1;
  std::set<std::string> warnedMeshes_;
};

}  // namespace engine
