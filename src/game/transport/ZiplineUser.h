// What rides a zipline: on the player and on travellers. It never moves anything itself: it raises
// OnMove with where its pivot should be, and its owner (the player's rides, a traveller) puts it there.
// A ride walks to the cable (OnWalk), grabs the handlebar (OnGrapple), slides along the cable once per
// physics step and lets go at the far end (OnUngrapple). A second ride asked for while riding is refused.
// If the zipline is destroyed mid-ride (the world changes), the ride ends where it is with OnUngrapple.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace pellora {

class Zipline;

class ZiplineUser : public engine::Component {
 public:
  // Authored, in world units per second.
  float speedOnZipline = 12.0f;
  float walkingSpeed = 4.0f;
  float powerupSpeedOnZipline = 18.0f;
  float powerupWalkingSpeed = 6.0f;
  engine::Transform* pivot = nullptr;
  engine::GameObject* handlebar = nullptr;  // hidden when the component wakes, shown while riding

  void Awake() override;
  // A rider destroyed mid-ride lets the cable it bent spring back.
  void OnDestroy() override;

  engine::Transform* Pivot() const { return pivot; }
  bool IsMoving() const { return isMoving; }
  bool IsPowerupActive() const { return isPowerupActive; }

  // Rides from A to B (from B to A when `reverse`); false, doing nothing, while already riding.
  bool UseZipline(Zipline& zipline, bool reverse);
  // Rides from the end nearer to the pivot.
  bool UseZipline(Zipline& zipline);
  // Lands at the end farther from the pivot at once (a restored traveller); not a ride.
  void UseZiplineWithoutAnim(Zipline& zipline);
  void Move(const glm::vec3& position);

  float GetZiplineSpeed() const { return isPowerupActive ? powerupSpeedOnZipline : speedOnZipline; }
  float GetWalkSpeed() const { return isPowerupActive ? powerupWalkingSpeed : walkingSpeed; }
  void ActivatePowerup() { isPowerupActive = true; }
  void DeactivatePowerup() { isPowerupActive = false; }
  // "ActivatePowerup", "DeactivatePowerup" (bound to a powerup reactor).
  bool InvokeOperation(const std::string& name) override;

  // Where a ride lands: just past the arrival anchor along its forward axis, raised a little.
  static glm::vec3 LandingPoint(const Zipline& zipline, bool reverse);

  engine::Event<> OnWalk;
  engine::Event<> OnGrapple;
  engine::Event<> OnUngrapple;
  engine::Event<glm::vec3> OnMove;

  // Every ride of every user, when it grabs the handlebar and when it lets go: what tools watching the
  // whole game (the traces of the headless runner) listen to.
  static inline engine::Event<ZiplineUser&, Zipline&, bool> OnAnyGrapple;
  static inline engine::Event<ZiplineUser&> OnAnyUngrapple;

 private:
  static engine::Sequence Ride(ZiplineUser* self, engine::Ref<Zipline> zipline, bool reverse);
  void EndRide();

  engine::SequenceHandle rideSequence;
  engine::Ref<Zipline> ridden;
  bool isPowerupActive = false;
  bool isMoving = false;
};

}  // namespace pellora
