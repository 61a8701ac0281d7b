// What a facility's building shows while it works (a converter producing, a workshop upgrading): its
// animator bool ("IsConverting", "IsUpgrading"), its particle effects,
// the flights of the input (to the building) and of the rewarded bonus (to the character), and where gain
// labels appear.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pellora {

class ResourceAnimation;

class FacilityVisual : public engine::Component {
 public:
  // Authored.
  engine::Animator* animator = nullptr;
  std::vector<engine::ParticleSystem*> particleSystems;
  ResourceAnimation* resourceAnimationInput = nullptr;
  ResourceAnimation* resourceAnimationRewarded = nullptr;
  engine::Transform* gainResourceLabelTransform = nullptr;  // this object's transform when not set

  engine::Animator* Animator() const { return animator; }
  const std::vector<engine::ParticleSystem*>& ParticleSystems() const { return particleSystems; }
  ResourceAnimation* ResourceAnimationInput() const { return resourceAnimationInput; }
  ResourceAnimation* ResourceAnimationRewarded() const { return resourceAnimationRewarded; }
  const engine::Transform* GainResourceLabelTransform() const {
    return gainResourceLabelTransform != nullptr ? gainResourceLabelTransform : &transform();
  }
  // Animator bool and particles together.
  void SetWorking(bool working, int animatorParameterId) const;
};

}  // namespace pellora

namespace pellora {

// The converter's and the workshop's own kinds, so that content names them as such.
class ResourceConverterVisual : public FacilityVisual {};
class ToolUpgradeFacilityVisual : public FacilityVisual {};

}  // namespace pellora
