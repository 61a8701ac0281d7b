// Keeps its object turned to the main camera, flat on the screen: world-space labels over tiles, icons.
// It takes the camera's rotation (not a look-at of the camera's position), so labels across the screen
// stay parallel and upright. The renderer turns billboards again just before drawing, after every
// camera has moved, so they never lag a frame.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Camera;

class Billboard : public Component {
 public:
  void FaceCamera(const Camera& camera);

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace engine
