// Switches interface elements off while the world object they belong to is out of view: canvases,
// their hit-test components and animators follow whether the target renderer was seen last frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Canvas;
class MeshRenderer;
}  // namespace engine

namespace pellora {

class CanvasCulling : public engine::Component {
 public:
  engine::MeshRenderer* cullingTargetRenderer = nullptr;
  std::vector<engine::Canvas*> canvases;
  std::vector<engine::Component*> raycasters;  // the interface's hit-test components
  std::vector<engine::Animator*> animators;

  // Starts as not visible, so that the first frame with the target in view enables everything.
  bool isVisible = false;

  void Update() override;
};

}  // namespace pellora
