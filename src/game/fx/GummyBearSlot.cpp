#include "game/fx/GummyBearSlot.h"

#include "engine/core/Transform.h"

namespace pellora {

// Late, so that the follower sees the slot where Update, the tweens and the sequences left it this frame.
void GummyBearSlot::LateUpdate() {
  engine::GameObject* follower = followerTransform.Get();
  if (follower == nullptr) return;
  follower->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

}  // namespace pellora
