// What a slingshot launches: on the player and on travellers. Like the zipline user it moves nothing
// itself: it raises OnMove and OnRotate and its owner applies them. A launch arms (OnArm; the user's
// handle held in the slot) until the slingshot's animation has shot and at least MinArmingSeconds have
// passed, flies along the slingshot's arc to its target (OnLaunch), and lands (OnLanded), all in physics
// steps. A new launch stops an older one of the same user. If the slingshot is destroyed mid-launch the
// user lands where it is.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pellora {

class Slingshot;

class SlingshotUser : public engine::Component {
 public:
  static constexpr float MinArmingSeconds = 0.75f;

  // Authored.
  engine::Transform* pivot = nullptr;
  engine::Transform* handle = nullptr;  // the point of the user that sits in the slot
  engine::ParticleSystem* landingParticles = nullptr;

  // A user destroyed while arming takes its handler off the slingshot's animation relay.
  void OnDestroy() override;

  engine::Transform* Pivot() const { return pivot; }
  bool IsLaunching() const { return launchSequence.IsRunning(); }

  void UseSlingshot(Slingshot& slingshot);
  // At the target at once, turned as the slot (a restored traveller).
  void UseSlingshotWithoutAnim(Slingshot& slingshot);

  engine::Event<> OnArm;
  engine::Event<> OnLaunch;
  engine::Event<> OnLanded;
  engine::Event<glm::vec3> OnMove;
  engine::Event<glm::quat> OnRotate;

  // Every launch and landing of every user, for tools watching the whole game.
  static inline engine::Event<SlingshotUser&, Slingshot&> OnAnyLaunch;
  static inline engine::Event<SlingshotUser&> OnAnyLanded;

 private:
  static engine::Sequence Launch(SlingshotUser* self, engine::Ref<Slingshot> slingshot);
  void Land();

  engine::SequenceHandle launchSequence;
  engine::Ref<Slingshot> armedSlingshot;
  engine::EventToken shotToken = 0;
  bool onShotTriggered = false;
};

}  // namespace pellora
