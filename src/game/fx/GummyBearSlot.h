// A slot that carries an object living elsewhere in the scene: each frame the follower takes the slot's
// world position and rotation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pellora {

class GummyBearSlot : public engine::Component {
 public:
  // The object whose transform follows the slot; it may be destroyed before the slot.
  engine::Ref<engine::GameObject> followerTransform;

  void LateUpdate() override;
};

}  // namespace pellora
