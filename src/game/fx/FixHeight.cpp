#include "game/fx/FixHeight.h"

#include "engine/core/Transform.h"

namespace pellora {

void FixHeight::Awake() {
  m_OriginalHeight = transform().position().y;
}

// LateUpdate runs after Update, the tweens and the resumed sequences: nothing moves the object after it.
void FixHeight::LateUpdate() {
  _position = transform().position();
  _position.y = m_OriginalHeight;
  transform().SetPositionAndRotation(_position, glm::quat(1, 0, 0, 0));
}

}  // namespace pellora
