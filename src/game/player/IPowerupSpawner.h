// Told of every tool hit, so that the powerup system may drop a powerup where the hit landed.
// NullPowerupSpawner stands in until the powerup system binds its spawner.
#pragma once

#include <glm/vec3.hpp>

namespace pellora {

class IPowerupSpawner {
 public:
  virtual ~IPowerupSpawner() = default;
  virtual void OnHit(const glm::vec3& position) = 0;
};

class NullPowerupSpawner final : public IPowerupSpawner {
 public:
  void OnHit(const glm::vec3& /*position*/) override {}
};

}  // namespace pellora
