// The per-runtime lists of what the renderer draws and of the virtual cameras, kept by the components
// themselves: each adds itself while it is active and enabled and leaves when disabled or destroyed, so
// the renderer never walks the scenes and hidden objects are never seen. Works without a window.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Runtime;
class MeshRenderer;
class Camera;
class Light;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class VirtualCamera;
class Billboard;

class RenderRegistry {
 public:
  RenderRegistry() = default;
  explicit RenderRegistry(Runtime& /*runtime*/) {}

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LineRenderer*>& lineRenderers() const { return lineRenderers_; }
  const std::vector<TrailRenderer*>& trailRenderers() const { return trailRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
  const std::vector<Billboard*>& billboards() const { return billboards_; }

  // Bumped whenever a mesh renderer joins or leaves: the instance batches are then rebuilt.
  std::uint64_t meshRenderersVersion() const { return meshRenderersVersion_; }

  // Called by the components from OnEnable and OnDisable; adding twice or removing an absent one is a
  // no-op. A removal moves the last entry into the gap.
  void Add(MeshRenderer& c);
  void Remove(MeshRenderer& c);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& c);
  void Remove(Light& c);
  void Add(LineRenderer& c);
  void Remove(LineRenderer& c);
  void Add(TrailRenderer& c);
  void Remove(TrailRenderer& c);
  void Add(ParticleSystem& c);
  void Remove(ParticleSystem& c);
  void Add(VirtualCamera& c);
  void Remove(VirtualCamera& c);
  void Add(Billboard& c);
  void Remove(Billboard& c);

 private:
  // Each registered component keeps its index in `renderSlot_` (-1 while absent).
  template <class T>
  static bool AddTo(std::vector<T*>& list, T& c) {
    if (c.renderSlot_ >= 0) return false;
    c.renderSlot_ = static_cast<int>(list.size());
    list.push_back(&c);
    return true;
  }
  template <class T>
  static bool RemoveFrom(std::vector<T*>& list, T& c) {
    if (c.renderSlot_ < 0) return false;
    auto slot = static_cast<std::size_t>(c.renderSlot_);
    T* last = list.back();
    list[slot] = last;
    last->renderSlot_ = static_cast<int>(slot);
    list.pop_back();
    c.renderSlot_ = -1;
    return true;
  }

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<TrailRenderer*> trailRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<Billboard*> billboards_;
  std::uint64_t meshRenderersVersion_ = 0;
};

}  // namespace engine
