// The handle of a pooled particle effect (hit sparks, dust): plays it under a parent and tells its owner
// once when the effect has stopped, so that the owner can hand it back to the pool.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace pellora {

class PooledParticleSystem : public engine::Component {
 public:
  engine::ParticleSystem* particleSystem = nullptr;  // authored; this object's own one when not set

  // Unit local scale, attached to `parent` keeping its local placement, then played. `release` runs once
  // when the effect stops (at once when there is no effect to play).
  void Play(engine::Transform* parent, std::function<void()> release);
  bool HasPendingRelease() const { return static_cast<bool>(release_); }

  void Update() override;

 protected:
  void Awake() override;

 private:
  void CallRelease();

  std::function<void()> release_;
};

}  // namespace pellora
