#include "game/transport/ZiplineUser.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraState.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineHelper.h"

namespace pellora {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kLandingAhead = 0.25f;
constexpr float kLandingRaise = 0.3f;

glm::quat FacingOf(const glm::vec3& direction) {
  glm::vec3 flat(direction.x, 0, direction.z);
  if (glm::length(flat) < 1e-5f) flat = {0, 0, 1};
  return engine::LookRotation(glm::normalize(flat));
}

}  // namespace

void ZiplineUser::Awake() {
  if (handlebar != nullptr) handlebar->SetActive(false);
}

void ZiplineUser::OnDestroy() {
  rideSequence.Stop();
  if (Zipline* zipline = ridden.Get(); zipline != nullptr && isMoving) zipline->UpdateVisualParabolaPositions(0.0f);
  ridden.Reset();
  isMoving = false;
}

bool ZiplineUser::InvokeOperation(const std::string& name) {
  if (name == "ActivatePowerup")
    ActivatePowerup();
  else if (name == "DeactivatePowerup")
    DeactivatePowerup();
  else
    return false;
  return true;
}

void ZiplineUser::Move(const glm::vec3& position) {
  OnMove.Invoke(position);
}

bool ZiplineUser::UseZipline(Zipline& zipline, bool reverse) {
  if (isMoving) return false;
  if (zipline.PointA() == nullptr || zipline.PointB() == nullptr || pivot == nullptr) return false;
  isMoving = true;
  ridden = &zipline;
  rideSequence.Stop();
  rideSequence = StartSequence(Ride(this, engine::Ref<Zipline>(&zipline), reverse));
  return true;
}

bool ZiplineUser::UseZipline(Zipline& zipline) {
  if (zipline.PointA() == nullptr || zipline.PointB() == nullptr || pivot == nullptr) return false;
  const glm::vec3 p = pivot->position();
  const bool reverse =
      glm::distance(p, zipline.PointA()->position()) > glm::distance(p, zipline.PointB()->position());
  return UseZipline(zipline, reverse);
}

glm::vec3 ZiplineUser::LandingPoint(const Zipline& zipline, bool reverse) {
  const engine::Transform& a = *zipline.PointA();
  const engine::Transform& b = *zipline.PointB();
  const glm::vec3 landing = ZiplineHelper::SampleParabola(a.position() + a.forward() * kLandingAhead,
                                                          b.position() + b.forward() * kLandingAhead,
                                                          zipline.Height(), reverse ? 0.0f : 1.0f);
  return landing + kUp * kLandingRaise;
}

void ZiplineUser::UseZiplineWithoutAnim(Zipline& zipline) {
  if (zipline.PointA() == nullptr || zipline.PointB() == nullptr) return;
  bool landAtA = false;
  if (pivot != nullptr) {
    const glm::vec3 p = pivot->position();
    landAtA = glm::distance(p, zipline.PointB()->position()) < glm::distance(p, zipline.PointA()->position());
  }
  Move(LandingPoint(zipline, landAtA));
  if (handlebar != nullptr) handlebar->SetActive(false);
  OnUngrapple.Invoke();
}

void ZiplineUser::EndRide() {
  ridden.Reset();
  if (handlebar != nullptr) handlebar->SetActive(false);
  isMoving = false;
  OnUngrapple.Invoke();
  OnAnyUngrapple.Invoke(*this);
}

engine::Sequence ZiplineUser::Ride(ZiplineUser* self, engine::Ref<Zipline> zipline, bool reverse) {
  self->OnWalk.Invoke();
  const glm::vec3 handlebarOffset = kUp * Zipline::HandlebarOffset;
  const glm::vec3 riderOffset = -kUp * Zipline::RiderOffset;
  Zipline* z = zipline.Get();
  const float startHeight = z->Height() * std::clamp(z->BendCurve().Evaluate(0.0f), 0.0f, 1.0f);
  const glm::vec3 handlebarStart = ZiplineHelper::SampleParabola(z->PointA()->position() + handlebarOffset,
                                                                 z->PointB()->position() + handlebarOffset,
                                                                 startHeight, reverse ? 1.0f : 0.0f);
  const glm::vec3 riderStart = handlebarStart + riderOffset;

  const glm::vec3 travel = reverse ? z->PointA()->position() - z->PointB()->position()
                                   : z->PointB()->position() - z->PointA()->position();
  const glm::quat facing = FacingOf(travel);
  self->pivot->SetRotation(facing);
  if (self->handlebar != nullptr) self->handlebar->transform().SetPositionAndRotation(handlebarStart, facing);

  // Walking to the cable.
  const glm::vec3 walkStart = self->pivot->position();
  const float walkDistance = glm::distance(walkStart, riderStart);
  for (float t = 0.0f; t < 1.0f;) {
    if (zipline.Get() == nullptr) break;
    self->Move(walkStart + (riderStart - walkStart) * t);
    t = walkDistance > 1e-4f ? t + engine::Time::FixedDeltaTime() * self->GetWalkSpeed() / walkDistance
                             : 1.0f;
    co_await engine::NextFixedStep();
  }

  if (zipline.Get() != nullptr) {
    if (self->handlebar != nullptr) self->handlebar->SetActive(true);
    self->OnGrapple.Invoke();
    OnAnyGrapple.Invoke(*self, *zipline.Get(), reverse);
  }

  // Sliding: the cable bends under the rider as the bend curve says.
  const float length = zipline.Get() != nullptr ? zipline.Get()->GetTotalDistance() : 0.0f;
  for (float u = 0.0f; u < 1.0f && length > 1e-4f;) {
    z = zipline.Get();
    if (z == nullptr) break;
    const float height = std::clamp(z->BendCurve().Evaluate(u), 0.0f, 1.0f) * z->Height();
    const glm::vec3 point = ZiplineHelper::SampleParabola(z->PointA()->position() + handlebarOffset,
                                                          z->PointB()->position() + handlebarOffset, height,
                                                          reverse ? 1.0f - u : u);
    self->Move(point + riderOffset);
    if (self->handlebar != nullptr) self->handlebar->transform().SetPosition(point);
    z->UpdateVisualParabolaPositions(height);
    u += engine::Time::FixedDeltaTime() * self->GetZiplineSpeed() / length;
    co_await engine::NextFixedStep();
  }

  if (Zipline* arrived = zipline.Get()) {
    arrived->UpdateVisualParabolaPositions(0.0f);
    self->Move(LandingPoint(*arrived, reverse));
  }
  self->EndRide();
}

}  // namespace pellora
