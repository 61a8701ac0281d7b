// An animator controller authored in a content file, shared by every Animator that links it:
//   {"type": "AnimatorController", "name": "Character", "controller": {"parameters": [...], "layers": [...]}}
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/content/DataAsset.h"

namespace pellora {

class AnimatorControllerAsset : public engine::DataAsset {
 public:
  std::shared_ptr<const engine::AnimatorController> controller;
};

}  // namespace pellora
