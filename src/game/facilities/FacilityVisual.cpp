/*
 * Switches a facility's animator bool and its particle effects in one call, so that they stay in
 * step.
 */
#include "game/facilities/FacilityVisual.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace pellora {

void FacilityVisual::SetWorking(bool working, int animatorParameterId) const {
  if (animator != nullptr) animator->SetBool(animatorParameterId, working);
  for (engine::ParticleSystem* particles : particleSystems) {
    // A null entry is skipped without ending the loop.
    if (particles == nullptr) continue;
    if (working) {
      particles->Play();
    } else {
      particles->Stop();
    }
  }
}

}  // namespace pellora
