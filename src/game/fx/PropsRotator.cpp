/*
 * Scales the turn by the frame time, so speed holds at any frame rate.
 */
#include "game/fx/PropsRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellora {

void PropsRotator::Update() {
  transform().Rotate(speed * engine::Time::DeltaTime(), true);
}

}  // namespace pellora
