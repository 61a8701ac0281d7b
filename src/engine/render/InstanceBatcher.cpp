/*
 * Groups renderers that share a key into batches of instance data and tracks which of them are in
 * view. Update compares stored change counters with the renderers' current ones, then either
 * refills the affected batches or rebuilds everything when the grouping itself may have changed.
 * Entries, member lists and instances refer to each other by index, so they are rebuilt together.
 * Culling uses the spheres computed at the last refill, so Update must run before Cull and
 * GatherVisible in a frame.
 */
#include "engine/render/InstanceBatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Frustum.h"

namespace engine {

BatchKey InstanceBatcher::KeyOf(const MeshRenderer& renderer, const MeshLibrary& library) {
  BatchKey key;
  key.mesh = library.Find(renderer.mesh());
  key.material = renderer.material();
  key.renderQueue = renderer.renderQueue();
  // Transparent things never cast shadows: their batch must not differ by the flag.
  key.castShadows = renderer.castShadows() && renderer.material() != MeshMaterial::Transparent;
  // The insertion succeeds only the first time a mesh name is missing, so many renderers sharing
  // that name cause one warning.
  if (key.mesh == kNoMesh && warnedMeshes_.insert(renderer.mesh()).second) {
    Log::Warning("[MeshRenderer] '" + renderer.name() + "' shows mesh '" + renderer.mesh() +
                 "', which the mesh library does not hold: not drawn.");
  }
  return key;
}

InstanceBatcher::UpdateResult InstanceBatcher::Update(const std::vector<MeshRenderer*>& renderers,
                                                      std::uint64_t membershipVersion,
                                                      const MeshLibrary& library) {
  UpdateResult result;
  // Checked before any entry is read, because entries hold raw renderer pointers. Swapping one
  // renderer for another leaves the size equal, so the caller must change the membership version
  // whenever the list changes.
  if (membershipVersion != membershipVersion_ || library.version() != libraryVersion_ ||
      renderers.size() != entries_.size()) {
    membershipVersion_ = membershipVersion;
    libraryVersion_ = library.version();
    RebuildAll(renderers, library);
    result.rebuiltAll = true;
    result.batchesRebuilt = static_cast<int>(batches_.size());
    return result;
  }
  std::vector<char> dirty(batches_.size(), 0);
  for (Entry& e : entries_) {
    const MeshRenderer& r = *e.renderer;
    const std::uint64_t change = r.transform().changeCount();
    if (change == e.transformChange && r.version() == e.version) continue;
    // Movement alone cannot change the key, so the mesh lookup is spent only on renderers whose
    // own version changed.
    if (r.version() != e.version) {
      const BatchKey key = KeyOf(r, library);
      const bool drawnBefore = e.batch >= 0;
      const bool drawnNow = key.mesh != kNoMesh;
      // Another mesh, material or shadow flag moves the renderer to another batch.
      if (drawnBefore != drawnNow ||
          (drawnNow && !(key == batches_[static_cast<std::size_t>(e.batch)].key))) {
        RebuildAll(renderers, library);
        result.rebuiltAll = true;
        result.batchesRebuilt = static_cast<int>(batches_.size());
        return result;
      }
    }
    // Renderers without a batch are never refilled, so their counters have to be recorded here or
    // they would be examined again on each update.
    e.transformChange = change;
    e.version = r.version();
    if (e.batch >= 0) dirty[static_cast<std::size_t>(e.batch)] = 1;
  }
  for (std::size_t b = 0; b < batches_.size(); ++b) {
    if (!dirty[b]) continue;
    Refill(static_cast<int>(b), library);
    ++result.batchesRebuilt;
  }
  return result;
}

void InstanceBatcher::RebuildAll(const std::vector<MeshRenderer*>& renderers, const MeshLibrary& library) {
  batches_.clear();
  members_.clear();
  entries_.clear();
  entries_.reserve(renderers.size());
  for (MeshRenderer* r : renderers) {
    BatchKey key = KeyOf(*r, library);
    int batch = -1;
    if (key.mesh != kNoMesh) {
      // A linear search, so a rebuild costs renderers times distinct keys; batches end up in order
      // of first appearance.
      auto it = std::find_if(batches_.begin(), batches_.end(),
                             [&](const InstanceBatch& b) { return b.key == key; });
      if (it == batches_.end()) {
        batches_.push_back({});
        batches_.back().key = key;
        members_.emplace_back();
        it = batches_.end() - 1;
      }
      batch = static_cast<int>(it - batches_.begin());
      // This is the index the entry receives when it is pushed below, so nothing may be added to
      // the entries in between.
      members_[static_cast<std::size_t>(batch)].push_back(static_cast<int>(entries_.size()));
    }
    entries_.push_back({r, r->transform().changeCount(), r->version(), batch, glm::vec3(0), 0.0f});
  }
  for (std::size_t b = 0; b < batches_.size(); ++b) Refill(static_cast<int>(b), library);
}

void InstanceBatcher::Refill(int batchIndex, const MeshLibrary& library) {
  InstanceBatch& batch = batches_[static_cast<std::size_t>(batchIndex)];
  const std::vector<int>& members = members_[static_cast<std::size_t>(batchIndex)];
  const Mesh& mesh = library.Get(batch.key.mesh);
  const glm::vec3 localCenter = mesh.boundsCenter();
  const float localRadius = mesh.boundingRadius();
  batch.instances.resize(members.size());
  // Inverted limits let the first sphere set both corners; a batch is only created together with
  // its first member.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (std::size_t i = 0; i < members.size(); ++i) {
    Entry& e = entries_[static_cast<std::size_t>(members[i])];
    const Transform& t = e.renderer->transform();
    const glm::mat4 model = e.renderer->hasLocalPose() ? t.localToWorldMatrix() * e.renderer->localPose()
                                                       : t.localToWorldMatrix();
    e.transformChange = t.changeCount();
    e.version = e.renderer->version();
    batch.instances[i] = {model, e.renderer->color()};
    const glm::vec3 s = glm::vec3(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2])));
    e.sphereCenter = glm::vec3(model * glm::vec4(localCenter, 1));
    // The largest axis scale keeps the sphere around an unevenly scaled mesh: radius 0.5 with
    // scale (1, 2, 1) becomes 1.
    e.sphereRadius = localRadius * std::max({s.x, s.y, s.z});
    lo = glm::min(lo, e.sphereCenter - e.sphereRadius);
    hi = glm::max(hi, e.sphereCenter + e.sphereRadius);
  }
  batch.boundsMin = lo;
  batch.boundsMax = hi;
  // The counter is not reset by a rebuild, so a new batch at a reused index still gets a different
  // revision.
  batch.revision = nextRevision_++;
}

// Marks a renderer visible when its sphere touches at least one frustum, and a batch when at least
// one member is visible. With no frustums, everything becomes invisible.
void InstanceBatcher::Cull(const std::vector<Frustum>& frustums) {
  for (InstanceBatch& b : batches_) b.visible = false;
  for (Entry& e : entries_) {
    // Entries without a batch keep a zero-radius sphere at the origin, which may pass the test;
    // the batch check below excludes them.
    bool seen = false;
    for (const Frustum& f : frustums) {
      if (f.IntersectsSphere(e.sphereCenter, e.sphereRadius)) {
        seen = true;
        break;
      }
    }
    // An unknown mesh is never drawn, so never seen.
    e.renderer->isVisible_ = seen && e.batch >= 0;
    if (e.renderer->isVisible_) batches_[static_cast<std::size_t>(e.batch)].visible = true;
  }
}

void InstanceBatcher::GatherVisible(std::size_t index, const Frustum& frustum,
                                    std::vector<InstanceData>& out) const {
  // An index out of range throws here, before the unchecked member access.
  const InstanceBatch& batch = batches_.at(index);
  const std::vector<int>& members = members_[index];
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Entry& e = entries_[static_cast<std::size_t>(members[i])];
    // Instances are stored in member order, so i addresses both lists. The test uses the given
    // frustum and ignores the flags left by Cull, which lets each view collect its own subset.
    if (frustum.IntersectsSphere(e.sphereCenter, e.sphereRadius)) out.push_back(batch.instances[i]);
  }
}

std::size_t InstanceBatcher::instanceCount() const {
  std::size_t n = 0;
  for (const InstanceBatch& b : batches_) n += b.instances.size();
  return n;
}

}  // namespace engine
