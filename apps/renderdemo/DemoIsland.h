// A procedural island of hex tiles to look at the renderer with: meadows, forest and rocky tiles on a
// sea, trees, rocks, crops, a house, a station with track and a train, the character with its axe, zone
// rings with labels over them and a few interface counters. The render demo shows it; the render
// benchmark builds a world-sized one.
#pragma once

#include <cstdint>

namespace engine {
class GameObject;
class Runtime;
class Scene;
class VirtualCamera;
}  // namespace engine

namespace renderdemo {

struct IslandOptions {
  int rings = 5;  // rings of tiles around the centre: 1 + 3 * rings * (rings + 1) tiles
  float tileRadius = 4.0f;
  int trees = 160;
  int rocks = 50;
  int labels = 6;  // world-space labels over zone rings
  bool interface = true;
  bool effects = true;  // smoke, a trail and a line
  std::uint32_t seed = 7;
};

struct Island {
  engine::GameObject* player = nullptr;
  engine::GameObject* camera = nullptr;
  engine::VirtualCamera* followCamera = nullptr;
  int tiles = 0;
  int props = 0;  // trees and rocks
};

Island BuildIsland(engine::Runtime& runtime, engine::Scene& scene, const IslandOptions& options);

}  // namespace renderdemo
