// Steps that act on the follower of a path circuit (a walker released, its animation switched). A circuit
// without a follower object makes them do nothing.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/ScenarioEvent.h"
#include "game/transport/Circuit.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/TrackFollowerAnimator.h"

namespace pellora {

// The follower object of the circuit that starts at (or runs through) `track`; none when there is none yet.
inline engine::GameObject* CircuitFollowerObject(const Track* track) {
  if (track == nullptr) return nullptr;
  const Circuit* circuit = track->GetCircuit();
  return circuit != nullptr ? circuit->FollowerObject() : nullptr;
}

class ScenarioFollowerAnimator : public ScenarioEvent {
 public:
  Track* m_StartTrack = nullptr;
  std::string m_TriggerName;

  void Awake() override { triggerHash = engine::Animator::StringToHash(m_TriggerName); }
  void Play() override {
    engine::GameObject* follower = CircuitFollowerObject(m_StartTrack);
    if (follower == nullptr) return;
    if (auto* animator = follower->GetComponent<TrackFollowerAnimator>()) animator->TriggerAnim(triggerHash);
  }
  void Stop() override { Play(); }
  void End() override { Play(); }
  const char* StepKind() const override { return "ScenarioFollowerAnimator"; }

 private:
  int triggerHash = 0;
};

class ScenarioFollowerEnableAnimationLayer : public ScenarioEvent {
 public:
  Track* startTrack = nullptr;
  std::string layerName;
  bool enableLayer = true;

  void Play() override {
    engine::GameObject* follower = CircuitFollowerObject(startTrack);
    if (follower == nullptr) return;
    if (auto* animator = follower->GetComponent<TrackFollowerAnimator>())
      animator->EnableAnimationLayer(layerName, enableLayer);
  }
  void Stop() override { Play(); }
  void End() override { Play(); }
  const char* StepKind() const override { return "ScenarioFollowerEnableAnimationLayer"; }
};

// Lets a circuit's follower go: it is unlocked and starts moving (a walker held at its start until now).
class ScenarioFollowerObject : public ScenarioEvent {
 public:
  Track* m_CircuitTrack = nullptr;

  void Play() override;
  void Stop() override { Play(); }
  void End() override { Play(); }
  const char* StepKind() const override { return "ScenarioFollowerObject"; }
};

inline void ScenarioFollowerObject::Play() {
  engine::GameObject* follower = CircuitFollowerObject(m_CircuitTrack);
  if (follower == nullptr) {
    engine::Log::Error("[ScenarioFollowerObject] '" + gameObject().name() +
                       "': the circuit has no follower; skipped.");
    return;
  }
  if (auto* trackFollower = follower->GetComponent<TrackFollower>()) trackFollower->Release();
}

}  // namespace pellora
