/*
 * Turns a follower's start and end events into animator triggers. The follower hands itself over
 * through Init, which subscribes to both events; OnDestroy gives the subscriptions back. Trigger
 * names are hashed once, and whichever entry point runs first sees to it.
 */
#include "game/transport/TrackFollowerAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/fx/AnimatorExtensions.h"
#include "game/transport/TrackFollower.h"

namespace pellora {

void TrackFollowerAnimator::Awake() {
  walkHash = engine::Animator::StringToHash(m_TriggerWalk);
  stopHash = engine::Animator::StringToHash(m_TriggerStop);
  endHash = engine::Animator::StringToHash(m_TriggerEnd);
  hashed = true;
}

void TrackFollowerAnimator::OnDestroy() {
  if (follower == nullptr) return;
  follower->OnStartMove.Remove(startToken);
  follower->OnReachEnd.Remove(endToken);
  follower = nullptr;
}

void TrackFollowerAnimator::Init(TrackFollower& target) {
  // The follower calls Init from its own Awake, which may run before this component's Awake, so
  // the hashes are made here if needed.
  if (!hashed) Awake();
  // Drops the subscriptions to an earlier follower, so that a second Init does not play each
  // trigger twice.
  OnDestroy();
  follower = &target;
  animator = GetComponent<engine::Animator>();
  startToken = target.OnStartMove.Add([this](bool isInitializing) { OnStartMove(isInitializing); });
  endToken = target.OnReachEnd.Add([this](bool realEnd, bool isInitializing) { OnReachEnd(realEnd, isInitializing); });
}

void TrackFollowerAnimator::OnStartMove(bool isInitializing) {
  if (!hashed) Awake();
  // A restored follower skips the walk trigger, while OnReachEnd fires its trigger in both cases.
  if (!isInitializing) TriggerAnim(walkHash);
}

void TrackFollowerAnimator::OnReachEnd(bool realEnd, bool /*isInitializing*/) {
  if (!hashed) Awake();
  TriggerAnim(realEnd ? endHash : stopHash);
}

engine::Animator* TrackFollowerAnimator::GetAnimator() {
  // Init looks only on this object; when that finds nothing, the first use searches the children
  // too and keeps the result.
  if (animator == nullptr) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  return animator;
}

void TrackFollowerAnimator::TriggerAnim(int hash) {
  engine::Animator* a = GetAnimator();
  if (a == nullptr) return;
  if (enableLog) engine::Log::Info("[TrackFollowerAnimator] Trigger " + std::to_string(hash) + " on " + gameObject().name());
  AnimatorExtensions::SetTriggerAndResetOthers(*a, hash);
}

void TrackFollowerAnimator::EnableAnimationLayer(const std::string& layerName, bool enable) {
  engine::Animator* a = GetAnimator();
  if (a == nullptr) return;
  const int layer = a->GetLayerIndex(layerName);
  // A negative index means there is no such layer, and the call then does nothing.
  if (layer >= 0) a->SetLayerWeight(layer, enable ? 1.0f : 0.0f);
}

}  // namespace pellora
