// Simple CPU particles: sparks when a tree is hit, dust, smoke from the train, rain. Emits at a rate and
// in bursts into a cone about its object's up, ages them, and fades and resizes them over their life.
// Simulated in Update from game time, so effects behave the same in headless runs; the renderer only
// draws what is alive.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;  // plays whenever the component becomes enabled
  bool looping = true;
  float duration = 5.0f;       // seconds of one emission cycle
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // emitted at once when a cycle starts
  int maxParticles = 1000;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  float endSize = 0.2f;  // the size goes from startSize to endSize over a particle's life
  // Lifetime, speed and size vary by up to this fraction, particle by particle.
  float randomness = 0.2f;
  glm::vec4 startColor{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};  // the colour over a particle's life
  glm::vec3 gravity{0};            // world acceleration, m/s²
  // Half-angle of the emission cone about the object's up, degrees: 0 straight up, 90 a hemisphere, 180
  // every direction.
  float coneAngle = 25.0f;
  float shapeRadius = 0.0f;  // particles start within this distance of the object
  // On: particles stay where they were emitted when the object moves. Off: they move with it.
  bool worldSpace = true;
  std::uint32_t seed = 1;

  struct Particle {
    glm::vec3 position;  // world space, or the object's local space when not worldSpace
    glm::vec3 velocity;
    float age;
    float lifetime;
    float sizeScale;
  };

  // Starts a new cycle (with its burst); particles alive stay.
  void Play();
  // Stops emitting; the particles alive finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits now, whether playing or not (up to maxParticles).
  void Emit(int count);

  // From Play until Stop, or until a non-looping system has emitted its cycle and its last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  glm::vec3 WorldPositionOf(const Particle& p) const;

  // Advances the simulation by `seconds`; Update calls it with the frame's game time.
  void Simulate(float seconds);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  float Random01();
  float Vary(float value);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emissionDebt_ = 0;
  std::uint32_t random_ = 0;
  std::uint32_t seededWith_ = 0;
  int renderSlot_ = -1;
};

}  // namespace engine
