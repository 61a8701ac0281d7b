/*
 * Awake starts an endless sequence that turns the object once a frame, and StopRotation ends it
 * through the kept handle.
 */
#include "game/app/AutoRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellora {

void AutoRotation::Awake() { rotation_ = StartSequence(Rotate(this)); }

void AutoRotation::StopRotation() { rotation_.Stop(); }

engine::Sequence AutoRotation::Rotate(AutoRotation* self) {
  for (;;) {
    const float dt = engine::Time::DeltaTime();
    // At 90 degrees per second, a 0.02 second frame turns 1.8 degrees.
    self->transform().Rotate({self->speed_x * dt, self->speed_y * dt, self->speed_z * dt}, true);
    co_await engine::NextFrame();
  }
}

}  // namespace pellora
