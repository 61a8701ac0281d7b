// Moves its object along a circuit's spline: a train, a walker or any scripted object. Attached by its
// circuit, it places itself (at the end when a world is restored), travels each physics step by its follow
// type (once, round and round, or there and back), stops before the end of a circuit that is still
// growing and goes on when it grows, and fires percent triggers once as it passes them. Track conditions
// register those triggers; a lock (set by a stop condition) holds it until it is released.
//
// Promises: a trigger fires at most once, with the flag of the step that passed it; a follower on a
// circuit that is not full never runs past 1 - (m_SizeFront + m_OffsetUnlock) / SplineLength.
#pragma once

#include <string>

#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/spline/SplineSample.h"
#include "game/transport/TransportEnums.h"

namespace pellora {

class Circuit;
class ObjectFollower;
class TrackFollowerAnimator;

struct PercentageConditionTrigger {
  double m_Percentage = 0;
  std::function<void(bool)> m_Callback;
  bool m_NeedCircuitFull = true;
};

class TrackFollower : public engine::Component {
 public:
  // Authored.
  float m_Speed = 1.0f;
  float m_SpeedPowerup = 2.0f;
  double m_SizeBack = 0;   // behind the reference point (a train: up to its first wagon)
  double m_SizeFront = 0;  // in front of it
  float m_OffsetUnlock = 1.5f;

  engine::Event<bool, bool> OnReachEnd;  // (realEnd: the circuit is full, isInitializing)
  engine::Event<bool> OnStartMove;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void Attach(Circuit& circuit, bool autoStartTravel, bool isInitializing);
  void Detach();
  void StartTravel();
  void SetEndTravel();
  void Release();
  void Lock() { isLocked = true; }
  void Stop() { isTravelling = false; }
  void Travel(bool isInitializing);
  // Places the follower at `percent` at once (position, facing, riders), ignoring the lock and triggers.
  void ForceStep(double percent);

  // (reached, realEnd); see the class comment for the limit on a growing circuit.
  std::pair<bool, bool> HasReachedEnd() const;
  // The front when running forward, the rear (minus the train's length) when running backward.
  double GetPercent() const;
  double GetPercentageFromDistance(double distance) const;
  double GetDistanceFromPercentage(double percent) const;
  // The sample `m_SizeBack + id * size` behind the reference point (riders such as wagons).
  void GetOffsetSplineSample(int id, float size, engine::SplineSample& sample) const;

  void UpdateSpeed(float multiplier);
  float GetSpeed() const { return currentSpeed; }
  void OverrideCurrentSpeed(float speed) { currentSpeed = speed; }
  void UpdateSizeBack(float size) { sizeBackUpdated = m_SizeBack * 0.5 + size; }
  void ActivatePowerup();
  void DeactivatePowerup();
  // "ActivateFollowerSpeedPowerup" and "DeactivateFollowerSpeedPowerup", for the powerup reactors.
  bool InvokeOperation(const std::string& name) override {
    if (name == "ActivateFollowerSpeedPowerup") ActivatePowerup();
    else if (name == "DeactivateFollowerSpeedPowerup") DeactivatePowerup();
    else return false;
    return true;
  }
  void AddConditionTrigger(double percent, std::function<void(bool)> callback, bool needCircuitFull);

  double Percent() const { return percent; }
  int Direction() const { return direction; }
  bool IsTravelling() const { return isTravelling; }
  bool DidTravel() const { return didTravel; }
  bool IsLocked() const { return isLocked; }
  EFollowType FollowType() const { return followType; }
  Circuit* GetCircuit() const { return circuit; }
  double SizeBackUpdated() const { return sizeBackUpdated; }
  std::size_t PendingTriggers() const { return m_PercentageConditionTriggers.size(); }

 protected:
  virtual void InitPos(bool isInitializing);
  // Returns whether an end (the unlock limit or percent 1) was reached.
  bool MoveForward(bool isInitializing);
  void Step(double at, bool isInitializing);
  void ReachEnd(bool isInitializing);
  void OnPathUpdated(bool isInitializing);
  void StartMoving(bool isInitializing);
  void Face(const glm::vec3& forward);

  Circuit* circuit = nullptr;
  engine::SplineSample sample;
  EFollowType followType = EFollowType::Normal;
  int direction = 1;
  ObjectFollower* objectFollower = nullptr;
  float currentSpeed = 1.0f;
  glm::vec3 nextForward{0, 0, 1};
  float speedMultiplier = 1.0f;
  double percent = 0;
  bool isPowerupActive = false;
  bool autoStartTravel = true;
  double sizeBackUpdated = 0;
  bool didTravel = false;
  bool isLocked = false;
  bool isTravelling = false;

 private:
  std::vector<PercentageConditionTrigger> m_PercentageConditionTriggers;
  engine::EventToken pathToken = 0;
  bool subscribed = false;
};

}  // namespace pellora
