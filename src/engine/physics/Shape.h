// The geometry of one collider in world space, and the exact tests between two of them that the world's
// queries and body moves are made of. Boxes and hexagonal prisms are convex polytopes, tested by separating
// axes; spheres and capsules are a point or a segment grown by a radius, tested by distance (GJK).
// Internal to the physics module: game code goes through PhysicsWorld.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine::phys {

enum class ShapeType : std::uint8_t { Sphere, Capsule, Box, HexPrism };

// A hexagonal prism is stored flat-topped in its own frame: corners at 0, 60, ... 300 degrees from the
// local x axis towards the local z axis; a pointy-topped prism is the same prism turned by 30 degrees.
struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  glm::vec3 center{0};
  // World directions of the local x, y, z axes (unit, orthogonal). A capsule's segment runs along y.
  glm::mat3 axes{1};
  // Box: half extents. Hex: (corner radius, half height, apothem). Capsule: (radius, half segment, 0).
  // Sphere: (radius, 0, 0).
  glm::vec3 half{0};

  bool IsPolytope() const { return type == ShapeType::Box || type == ShapeType::HexPrism; }
  // The radius a round shape adds around its core (0 for polytopes).
  float Margin() const { return IsPolytope() ? 0.0f : half.x; }
};

WorldShape MakeSphere(const glm::vec3& center, float radius);
WorldShape MakeBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents);
WorldShape MakeCapsule(const glm::vec3& center, const glm::mat3& axes, float radius, float halfSegment);
WorldShape MakeHexPrism(const glm::vec3& center, const glm::mat3& axes, float cornerRadius, float halfHeight);

Bounds ShapeBounds(const WorldShape& s);
// Half the width of the shape's shadow on a (not necessarily unit) axis: the shape covers
// [dot(center, axis) - r, dot(center, axis) + r].
float ProjectedRadius(const WorldShape& s, const glm::vec3& axis);
// The point of the solid nearest to p (p itself when inside).
glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p);

// A ray from `origin` along the unit `dir`, up to maxDistance. A ray that starts inside the shape does
// not hit it. The normal is the outward surface normal at the hit.
bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             float& distance, glm::vec3& normal);

// Touching counts as overlapping.
bool Overlap(const WorldShape& a, const WorldShape& b);

// The shortest way out for two overlapping shapes: moving `a` by normal * depth separates them (normal is
// unit, pointing from b towards a). False when they do not overlap.
bool Penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth);

// Distance between the surfaces, 0 when they overlap; pa and pb are the nearest points of each.
float Distance(const WorldShape& a, const WorldShape& b, glm::vec3& pa, glm::vec3& pb);

// A move whose direction makes a smaller dot product than this with a surface normal goes into it;
// anything above moves along it (the margin absorbs the rounding of the normal).
constexpr float kAlongSurface = -1e-3f;

struct SweepHit {
  float distance = 0;         // how far `a` travels along dir before touching b
  glm::vec3 normal{0};        // unit, from b towards a at the contact
  glm::vec3 point{0};         // the contact point, on b's surface
  bool startsInside = false;  // a overlapped b before moving: distance 0, normal the way out
};

// Moves `a` along the unit `dir` up to maxDistance (may be infinite) and reports when it first touches b.
// Shapes touching or overlapping before the move are reported with startsInside; shapes that come within
// touch only while moving along each other are not a hit.
bool Sweep(const WorldShape& a, const glm::vec3& dir, float maxDistance, const WorldShape& b, SweepHit& hit);

}  // namespace engine::phys
