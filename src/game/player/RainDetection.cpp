#include "game/player/RainDetection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/BiomeInfo.h"

namespace pellora {

namespace {
// Frame times summed in floats fall a hair short of the whole (60 frames of 1/60 s add up to 0.99999):
// without this slack a test due after one second would wait for one frame more.
constexpr float kElapsedSlack = 1e-4f;
}  // namespace

void RainDetection::Awake() {
  _biomes = std::set<BiomeType>(biomes.begin(), biomes.end());
  if (pivot == nullptr) {
    engine::Log::Warning("RainDetection '" + name() + "' has no pivot; it tests under its own object");
  }
  if (particlesRain == nullptr) {
    engine::Log::Warning("RainDetection '" + name() + "' has no rain effect");
  }
}

void RainDetection::Update() {
  _elapsedTime += engine::Time::DeltaTime();
  if (_elapsedTime + kElapsedSlack < delay) return;
  _elapsedTime = 0.0f;
  DetectRain();
}

void RainDetection::DetectRain() {
  const engine::Transform& origin = pivot != nullptr ? *pivot : transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin.position() + glm::vec3(0, RayHeight, 0), glm::vec3(0, -1, 0), hit,
                                engine::PhysicsWorld::kInfinity, walkableLayer)) {
    _biomeInfo.Reset();
    _isRaining = false;
  } else if (BiomeInfo* biomeInfo = hit.collider->gameObject().GetComponentInParent<BiomeInfo>()) {
    _biomeInfo = biomeInfo;
    _isRaining = _biomes.contains(biomeInfo->biomeType);
  }

  if (particlesRain == nullptr) return;
  // Play starts a new cycle, so it is only asked for when the rain is not already falling.
  if (_isRaining && !particlesRain->isPlaying()) {
    particlesRain->Play();
  } else if (!_isRaining && particlesRain->isPlaying()) {
    particlesRain->Stop();
  }
}

}  // namespace pellora
