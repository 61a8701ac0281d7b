/*
 * Runs a slingshot launch as a sequence stepped in physics time: arming in the slot, flight along
 * the arc, landing. UseSlingshot starts it and first clears an older one; positions and rotations
 * leave only as events for the owner to apply. The sequence holds the slingshot by reference
 * handle and fetches it again after each wait, since it may be destroyed between steps.
 */
#include "game/transport/SlingshotUser.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraState.h"
#include "engine/render/ParticleSystem.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotAnimationEvent.h"

namespace pellora {

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
}  // namespace

void SlingshotUser::UseSlingshot(Slingshot& slingshot) {
  if (slingshot.Slot() == nullptr || slingshot.TargetTransform() == nullptr || pivot == nullptr) return;
  launchSequence.Stop();
  // A stopped sequence never reaches its own removal of the shot handler, so it is taken off here.
  // OnDestroy does the same for the same reason.
  if (Slingshot* old = armedSlingshot.Get(); old != nullptr && old->AnimationEvent() != nullptr) {
    old->AnimationEvent()->OnShot.Remove(shotToken);
  }
  armedSlingshot.Reset();
  launchSequence = StartSequence(Launch(this, engine::Ref<Slingshot>(&slingshot)));
}

void SlingshotUser::OnDestroy() {
  launchSequence.Stop();
  if (Slingshot* armed = armedSlingshot.Get(); armed != nullptr && armed->AnimationEvent() != nullptr) {
    armed->AnimationEvent()->OnShot.Remove(shotToken);
  }
  armedSlingshot.Reset();
}

// Raises neither OnArm nor OnLaunch, and skips the landing particles and OnAnyLanded, because no
// flight took place.
void SlingshotUser::UseSlingshotWithoutAnim(Slingshot& slingshot) {
  if (slingshot.Slot() == nullptr || slingshot.TargetTransform() == nullptr) return;
  OnRotate.Invoke(slingshot.Slot()->rotation());
  OnMove.Invoke(slingshot.TargetTransform()->position());
  OnLanded.Invoke();
}

void SlingshotUser::Land() {
  if (pivot != nullptr) {
    glm::vec3 heading = pivot->forward();
    heading.y = 0;
    // Keeps only the heading, so a user tilted by the slot or the arc stands upright again. A
    // pivot facing straight up or down has no heading and gets the identity rotation.
    const glm::quat yaw =
        glm::length(heading) > 1e-5f ? engine::LookRotation(glm::normalize(heading)) : glm::quat(1, 0, 0, 0);
    OnRotate.Invoke(yaw);
  }
  OnLanded.Invoke();
  OnAnyLanded.Invoke(*this);
  if (landingParticles != nullptr) landingParticles->Play();
}

engine::Sequence SlingshotUser::Launch(SlingshotUser* self, engine::Ref<Slingshot> slingshot) {
  self->OnArm.Invoke();
  // Cleared before subscribing, or the shot of an earlier launch would end this arming too early.
  self->onShotTriggered = false;
  Slingshot* s = slingshot.Get();
  if (SlingshotAnimationEvent* relay = s->AnimationEvent()) {
    self->armedSlingshot = slingshot;
    self->shotToken = relay->OnShot.Add([self] { self->onShotTriggered = true; });
  } else {
    self->onShotTriggered = true;
  }
  s->AnimateShot();

  // Arming: the handle held in the slot until the shot has gone and the shortest arming has passed.
  float armed = 0.0f;
  do {
    s = slingshot.Get();
    if (s == nullptr) break;
    const engine::Transform* handle = self->handle != nullptr ? self->handle : self->pivot;
    // Places the pivot so that the handle, not the pivot, meets the slot. With the slot at height
    // 3 and the handle 1.2 above the pivot, the pivot goes to 1.8.
    self->OnMove.Invoke(s->Slot()->position() + self->pivot->position() - handle->position());
    self->OnRotate.Invoke(s->Slot()->rotation());
    armed += engine::Time::FixedDeltaTime();
    co_await engine::NextFixedStep();
  } while (!(self->onShotTriggered && armed >= MinArmingSeconds));

  s = slingshot.Get();
  if (s != nullptr && s->AnimationEvent() != nullptr) s->AnimationEvent()->OnShot.Remove(self->shotToken);
  self->armedSlingshot.Reset();
  if (s == nullptr) {
    self->Land();
    co_return;
  }

  // Flight along the arc.
  const glm::vec3 start = self->pivot->position();
  // Start and target are fixed here, so a slingshot or target that moves later does not bend the
  // flight.
  const glm::vec3 target = s->TargetTransform()->position();
  const float distance = glm::distance(start, target);
  self->OnLaunch.Invoke();
  OnAnyLaunch.Invoke(*self, *s);
  // A slingshot without speed (or a target in its slot) lands at once.
  float t = distance > 1e-4f && s->TrajectorySpeed() > 0.0f ? 0.0f : 1.0f;
  while (t < 1.0f) {
    s = slingshot.Get();
    if (s == nullptr) break;
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    self->OnMove.Invoke(start + (target - start) * clamped +
                        kUp * (s->TrajectoryCurve().Evaluate(t) * s->TrajectoryHeight()));
    // Progress is a share of the straight distance, so the arc's height does not change the flight
    // time. At speed 20 over 10 units, a step of 0.02 s adds 0.04, about 25 steps or half a
    // second.
    t += engine::Time::FixedDeltaTime() * s->TrajectorySpeed() / distance;
    if (t >= 1.0f) break;
    co_await engine::NextFixedStep();
  }
  // Ends exactly on the target, whatever height the curve gives near its end.
  self->OnMove.Invoke(target);
  self->Land();
}

}  // namespace pellora
