/*
 * Emits, moves and ages particles on the CPU, one Simulate step per Update. A step first ages and
 * moves the living, then emits what the rate and bursts owe, so new particles stay at their birth
 * place until the next step. OnEnable registers for drawing and may start play; OnDisable clears
 * the particles and leaves the registry.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

float ParticleSystem::Random01() {
  // A new seed (set after the system started) restarts the sequence from it.
  if (random_ == 0 || seed != seededWith_) {
    // A seed of 0 becomes a state of 1, since xorshift would stay at zero forever.
    seededWith_ = seed;
    random_ = seed != 0 ? seed : 1;
  }
  // xorshift32: tiny, and the same sequence on every platform.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
  return static_cast<float>(random_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float ParticleSystem::Vary(float value) {
  float r = std::clamp(randomness, 0.0f, 1.0f);
  // With randomness 0.2 and a draw of 0.75 the factor is 1 + 0.2 * 0.5 = 1.1.
  return value * (1.0f + r * (2.0f * Random01() - 1.0f));
}

void ParticleSystem::Emit(int count) {
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform& t = transform();
  // In local mode position and direction stay unrotated here; WorldPositionOf applies the
  // transform when asked.
  const glm::quat rotation = worldSpace ? t.rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 origin = worldSpace ? t.position() : glm::vec3(0);
  const float cosCone = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // Drawing the cosine evenly spreads directions evenly over the cone's cap instead of crowding
    // them at the axis: at 90 degrees, a draw of 0.25 gives 0.75, about 41 degrees.
    float cosTheta = 1.0f - Random01() * (1.0f - cosCone);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Random01() * glm::two_pi<float>();
    glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    glm::vec3 offset(0);
    if (shapeRadius > 0) {
      glm::vec3 u(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
      if (glm::dot(u, u) > 1) u = glm::normalize(u);
      offset = u * shapeRadius;
    }
    Particle p;
    p.position = origin + rotation * offset;
    p.velocity = rotation * direction * std::max(0.0f, Vary(startSpeed));
    p.age = 0;
    p.lifetime = std::max(0.01f, Vary(startLifetime));
    p.sizeScale = std::max(0.0f, Vary(1.0f));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(seconds > 0)) return;
  const glm::vec3 g = worldSpace ? gravity : glm::inverse(transform().rotation()) * gravity;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so i stays put to process it next; the order of particles
      // is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (playing_ && emitting_) {
    cycleTime_ += seconds;
    float cycleEnd = std::max(duration, 0.01f);
    emissionDebt_ += std::max(0.0f, emissionRate) * seconds;
    // The fraction carries over: 10 per second at steps of 0.05 s owes 0.5 a step, so one particle
    // comes out every second step. Whole particles are spent even when Emit has no room.
    int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= cycleEnd) {
      if (looping) {
        // Keeps the overshoot so that cycles do not drift; a step spanning several cycles still
        // gives one burst.
        cycleTime_ = std::fmod(cycleTime_, cycleEnd);
        if (burstCount > 0) Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return (startSize + (endSize - startSize) * t) * p.sizeScale;
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
  if (worldSpace) return p.position;
  return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1));
}

void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
}

void ParticleSystem::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
  if (playOnAwake) {
    Clear();
    Play();
  }
}

void ParticleSystem::OnDisable() {
  Stop(true);
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
