// Plays a follower's walk, stop and end triggers on the animator beside it: walk when it starts moving in
// play, end when it reaches the end of a full circuit, stop when it halts before the end of a growing one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace pellora {

class TrackFollower;

class TrackFollowerAnimator : public engine::Component {
 public:
  std::string m_TriggerWalk = "Walk";
  std::string m_TriggerStop = "Idle";
  std::string m_TriggerEnd = "Idle";
  bool enableLog = false;

  void Awake() override;
  void OnDestroy() override;

  void Init(TrackFollower& follower);
  void TriggerAnim(int hash);
  // What the follower's moves fire (scripted walks call them too): walk when it starts moving in play;
  // end at the end of a full circuit, stop otherwise.
  void OnStartMove(bool isInitializing);
  void OnReachEnd(bool realEnd, bool isInitializing);
  void EnableAnimationLayer(const std::string& layerName, bool enable);

 private:
  engine::Animator* GetAnimator();

  TrackFollower* follower = nullptr;
  engine::Animator* animator = nullptr;
  int walkHash = 0;
  int stopHash = 0;
  int endHash = 0;
  bool hashed = false;
  engine::EventToken startToken = 0;
  engine::EventToken endToken = 0;
};

}  // namespace pellora
