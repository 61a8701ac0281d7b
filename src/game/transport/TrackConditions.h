// Small components on a track piece that act once when the circuit's follower passes a percent of the
// whole circuit: stop it (a scenario releases it), switch an animation layer of its animator, or hand over
// a carried object. Each registers one trigger on the follower when its piece joins the circuit; one that
// needs a full circuit waits until the circuit is full. A circuit without a follower cannot carry them
// (logged).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"

namespace pellora {

class Circuit;
class TrackFollower;

class TrackCondition : public engine::Component {
 public:
  float m_Percentage = 0;  // of the whole circuit, 0 to 1
  bool m_NeedCircuitFull = true;

  virtual void Init(Circuit& circuit);
  virtual void OnReach(bool isInitializing) = 0;

 protected:
  Circuit* circuit = nullptr;
  TrackFollower* trackFollower = nullptr;
};

class TrackConditionStopAtPercentage : public TrackCondition {
 public:
  void OnReach(bool isInitializing) override;
};

class TrackConditionFollowerEnableAnimationLayer : public TrackCondition {
 public:
  std::string layerName;
  bool enableLayer = true;

  void OnReach(bool isInitializing) override;
};

class TrackConditionHoldAndRelease : public TrackCondition {
 public:
  const engine::ObjectTemplate* m_HoldObject = nullptr;
  engine::Transform* m_DestinationTransform = nullptr;

  void Init(Circuit& circuit) override;
  void OnReach(bool isInitializing) override;
  engine::GameObject* HeldObject() const { return m_HoldObjectRef.Get(); }

 private:
  static engine::Sequence MoveHome(engine::Ref<engine::GameObject> held);
  engine::Ref<engine::GameObject> m_HoldObjectRef;
};

// Where a follower holds what a hold-and-release condition gives it.
class TrackConditionHoldedObject : public engine::Component {};

}  // namespace pellora
