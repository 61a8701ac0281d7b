/*
 * Plays a pooled particle effect and polls for its end: Play stores the release callback, Update
 * notices that the effect has stopped, and CallRelease runs the callback.
 */
#include "game/resources/PooledParticleSystem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pellora {

void PooledParticleSystem::Awake() {
  if (particleSystem == nullptr) particleSystem = GetComponent<engine::ParticleSystem>();
}

void PooledParticleSystem::Play(engine::Transform* parent, std::function<void()> release) {
  transform().SetLocalScale(glm::vec3(1));
  if (parent != nullptr) transform().SetParent(parent, false);
  // Stored before the check below, so that a missing particle system still hands the object back
  // through CallRelease.
  release_ = std::move(release);
  if (particleSystem == nullptr) {
    engine::Log::Warning("[PooledParticleSystem] " + name() + " has no particle system to play");
    CallRelease();
    return;
  }
  particleSystem->Play();
}

void PooledParticleSystem::Update() {
  if (release_ && particleSystem != nullptr && !particleSystem->isPlaying()) CallRelease();
}

void PooledParticleSystem::CallRelease() {
  // Forgotten before the call: the release may deactivate this object or play it again.
  std::function<void()> release = std::move(release_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  release_ = nullptr;
  if (release) release();
}

}  // namespace pellora
