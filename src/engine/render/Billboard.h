// Keeps its object turned to the main camera, flat on the screen: world-space labels over tiles, icons.
// It takes the camera's rotation (not a look-at of the camera's position), so labels across the screen
// stay parallel and upright. The billboards are turned together once a frame, after every LateUpdate,
// by the runtime's BillboardFacing: all of them when the main camera has turned, otherwise only those
// whose own pose changed (enabled, moved, turned by someone else, also through a parent), so that a
// world of still labels under a still camera costs nothing per frame. The renderer turns them again
// just before drawing, so they never lag a frame.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Camera;
class Runtime;

class Billboard : public Component, private ObjectChangeWatcher {
 public:
  void FaceCamera(const Camera& camera);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  friend class BillboardFacing;
  void OnObjectChanged(GameObject& object) override;

  int renderSlot_ = -1;
  bool facingDirty_ = false;
};

// The runtime's system (Runtime::System<BillboardFacing>()) that turns the billboards at the end of each
// frame. Its lists hold only enabled billboards: a billboard leaves them when it is disabled or destroyed.
class BillboardFacing {
 public:
  explicit BillboardFacing(Runtime& runtime);
  ~BillboardFacing();
  BillboardFacing(const BillboardFacing&) = delete;
  BillboardFacing& operator=(const BillboardFacing&) = delete;

  // Turns what needs turning to the main camera (nothing without one; the pending ones wait for it).
  void Face();
  // How many billboards the last Face turned or checked (what a frame paid for them).
  std::size_t lastChecked() const { return lastChecked_; }

 private:
  friend class Billboard;
  void MarkDirty(Billboard& billboard);
  void Forget(Billboard& billboard);

  Runtime& runtime_;
  std::uint64_t endOfFrameToken_ = 0;
  std::vector<Billboard*> dirty_;
  glm::quat facedRotation_{1, 0, 0, 0};
  bool facedOnce_ = false;
  std::size_t lastChecked_ = 0;
};

}  // namespace engine
