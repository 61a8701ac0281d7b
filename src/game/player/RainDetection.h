// Rain over the rainy biomes: every `delay` seconds a ray goes down from just above the character's pivot
// onto the walkable ground, and the biome of what it hits decides whether the rain effect plays. Ground
// that belongs to no biome keeps the weather as it was; no ground at all (off the world) stops the rain.
#pragma once

#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/world/BiomeType.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pellora {

class BiomeInfo;

class RainDetection : public engine::Component {
 public:
  static constexpr float RayHeight = 1.0f;

  // Authored.
  engine::ParticleSystem* particlesRain = nullptr;
  engine::Transform* pivot = nullptr;  // none: this object
  std::vector<BiomeType> biomes;
  float delay = 1.0f;
  engine::LayerMask walkableLayer;

  void Awake() override;
  void Update() override;

  // Tests the ground under the pivot now and plays or stops the rain.
  void DetectRain();

  bool IsRaining() const { return _isRaining; }
  // The biome of the ground last found, none off the world.
  BiomeInfo* CurrentBiomeInfo() const { return _biomeInfo.Get(); }
  bool IsRainyBiome(BiomeType biome) const { return _biomes.contains(biome); }

 private:
  std::set<BiomeType> _biomes;
  float _elapsedTime = 0.0f;
  engine::Ref<BiomeInfo> _biomeInfo;
  bool _isRaining = false;
};

}  // namespace pellora
