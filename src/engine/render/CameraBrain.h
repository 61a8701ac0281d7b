// Drives the real camera beside it from the virtual cameras: each LateUpdate it picks the enabled virtual
// camera of highest priority (the one enabled last among equals) and, when that changes, blends from
// the current view to the new one over `blendTime` seconds, easing in and out. A blend interrupted by
// another change starts from wherever the view is. Without virtual cameras the camera is left alone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/CameraState.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
 public:
  float blendTime = 0.5f;
  // On: blends run on real time, so they go on while the game is paused.
  bool ignoreTimeScale = false;

  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }
  // The view written to the camera by the last update.
  const CameraState& output() const { return output_; }

  // The live camera among `cameras`, or none.
  static VirtualCamera* PickLive(const std::vector<VirtualCamera*>& cameras);

  // Picks, blends and places the camera for a frame of `deltaTime` seconds (LateUpdate calls it).
  void Step(float deltaTime);

  void LateUpdate() override;

 private:
  void Apply();

  Ref<VirtualCamera> live_;
  // The blend starts from this camera while it lives, else from the frozen view.
  Ref<VirtualCamera> from_;
  CameraState fromView_;
  CameraState output_;
  bool blending_ = false;
  bool hasShown_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
};

}  // namespace engine
