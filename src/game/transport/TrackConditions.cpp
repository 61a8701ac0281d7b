/*
 * Turns a percent on a circuit into one action on that circuit's follower. Init finds the follower
 * and hands it OnReach as a trigger; the follower's own steps later call it back when they pass
 * the percent. An override of Init has to run the base first, because that is what fills
 * trackFollower, which the actions use.
 */
#include "game/transport/TrackConditions.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/transport/Circuit.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/TrackFollowerAnimator.h"

namespace pellora {

void TrackCondition::Init(Circuit& target) {
  circuit = &target;
  engine::GameObject* follower = target.FollowerObject();
  trackFollower = follower != nullptr ? follower->GetComponent<TrackFollower>() : nullptr;
  if (trackFollower == nullptr) {
    engine::Log::Error("[TrackCondition] '" + gameObject().name() +
                       "' sits on a circuit without a follower; it never fires.");
    return;
  }
  // The percent is copied into the trigger here, so changing m_Percentage afterwards does not move
  // the point where it fires.
  trackFollower->AddConditionTrigger(m_Percentage, [this](bool isInitializing) { OnReach(isInitializing); },
                                     m_NeedCircuitFull);
}

void TrackConditionStopAtPercentage::OnReach(bool isInitializing) {
  if (trackFollower == nullptr) return;
  // The lock stops further steps but leaves isTravelling as it is. A restored follower may already
  // stand at the end: with m_Percentage 0.4 and a step at 1.0, ForceStep, which ignores the lock,
  // takes it back to 0.4.
  trackFollower->Lock();
  if (isInitializing) trackFollower->ForceStep(m_Percentage);
}

void TrackConditionFollowerEnableAnimationLayer::OnReach(bool /*isInitializing*/) {
  if (trackFollower == nullptr) return;
  if (auto* animator = trackFollower->GetComponent<TrackFollowerAnimator>()) animator->EnableAnimationLayer(layerName, enableLayer);
}

void TrackConditionHoldAndRelease::Init(Circuit& target) {
  TrackCondition::Init(target);
  // The base leaves trackFollower null on a circuit without a follower, so nothing is built there
  // and OnReach finds no held object.
  if (trackFollower == nullptr || m_HoldObject == nullptr) return;
  auto* holder = trackFollower->gameObject().GetComponentInChildren<TrackConditionHoldedObject>(true);
  engine::GameObject* parent = holder != nullptr ? &holder->gameObject() : &trackFollower->gameObject();
  bool active = true;
  engine::GameObject* held = m_HoldObject->Build(parent->scene(), parent, active);
  if (held == nullptr) return;
  held->transform().SetLocalPosition(glm::vec3(0));
  held->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  held->SetActive(active);
  m_HoldObjectRef = engine::Ref<engine::GameObject>(held);
}

void TrackConditionHoldAndRelease::OnReach(bool /*isInitializing*/) {
  engine::GameObject* held = m_HoldObjectRef.Get();
  if (held == nullptr || m_DestinationTransform == nullptr) return;
  // The new parent has to be set before MoveHome starts, since MoveHome reads the local position
  // and rotation as its starting offset from the destination.
  held->SetParentObject(&m_DestinationTransform->gameObject(), true);
  StartSequence(MoveHome(m_HoldObjectRef));
}

engine::Sequence TrackConditionHoldAndRelease::MoveHome(engine::Ref<engine::GameObject> held) {
  constexpr float kDuration = 0.25f;
  if (held.Get() == nullptr) co_return;
  const glm::vec3 from = held->transform().localPosition();
  const glm::quat fromRotation = held->transform().localRotation();
  float time = 0;
  while (time < kDuration) {
    co_await engine::NextFrame();
    // The object may be destroyed during the wait, so the reference is resolved again each frame.
    engine::GameObject* object = held.Get();
    if (object == nullptr) co_return;
    time += engine::Time::DeltaTime();
    const float t = std::min(1.0f, time / kDuration);
    // The target is the parent's origin: from (5, 0, 0), after 0.1 s t is 0.4 and the object is at
    // (3, 0, 0).
    object->transform().SetLocalPosition(from * (1.0f - t));
    object->transform().SetLocalRotation(glm::slerp(fromRotation, glm::quat(1, 0, 0, 0), t));
  }
  if (engine::GameObject* object = held.Get()) {
    object->transform().SetLocalPosition(glm::vec3(0));
    object->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

}  // namespace pellora
