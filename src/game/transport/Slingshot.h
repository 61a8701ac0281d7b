// A launcher on a tile. Once its tile is open, walking into its area sets the player into its slot, plays
// the arming animation and, at the animation's shot (and no earlier than 0.75 s after arming began),
// flies the player along an arc to the target point (SlingshotUser::UseSlingshot). Entries while it arms
// are ignored. The slingshot moves nobody itself: its user raises the moves its owner applies.
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace pellora {

class InteractableArea;
class SlingshotAnimationEvent;
class Tile;

class Slingshot : public engine::Component {
 public:
  // Authored.
  InteractableArea* interactableArea = nullptr;
  engine::Transform* slingshotSlot = nullptr;
  engine::Animator* slingshotAnimator = nullptr;
  std::string slingshotTriggerName = "Arm";
  SlingshotAnimationEvent* slingshotAnimationEvent = nullptr;
  float trajectorySpeed = 20.0f;
  engine::AnimationCurve trajectoryCurve;
  float trajectoryHeight = 3.0f;
  engine::Transform* targetTransform = nullptr;

  void Awake() override;
  void OnDestroy() override;

  engine::Transform* Slot() const { return slingshotSlot; }
  SlingshotAnimationEvent* AnimationEvent() const { return slingshotAnimationEvent; }
  const engine::AnimationCurve& TrajectoryCurve() const { return trajectoryCurve; }
  float TrajectorySpeed() const { return trajectorySpeed; }
  float TrajectoryHeight() const { return trajectoryHeight; }
  engine::Transform* TargetTransform() const { return targetTransform; }
  Tile* ParentTile() const { return parentTile.Get(); }
  bool IsArming() const { return isArming; }
  bool IsReady() const;

  // Starts the arming animation.
  void AnimateShot();

 private:
  void OnTileActivated(bool isInitializing);
  void OnEnter();

  engine::Ref<Tile> parentTile;
  int slingshotTriggerHash = 0;
  bool isArming = false;
  engine::EventToken tileToken = 0;
  engine::EventToken shotToken = 0;
  engine::EventToken enterToken = 0;
};

}  // namespace pellora
