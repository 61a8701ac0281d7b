// The game's random numbers (resource orders, wandering points, tile points): one generator for the
// main thread, seeded from the device at start; tests seed it to make a run repeatable.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace pellora {

class Random {
 public:
  static void Seed(std::uint32_t seed);
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A number in [min, max].
  static float Range(float min, float max);
  // A uniformly random point inside the sphere of radius 1.
  static glm::vec3 InsideUnitSphere();
};

}  // namespace pellora
