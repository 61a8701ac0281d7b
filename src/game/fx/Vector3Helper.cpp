/*
 * Turns one direction into another at an even rate. Slerp flattens its input to a heading and
 * relies on SlerpVectors, which handles general vectors.
 */
#include "game/fx/Vector3Helper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/glm.hpp>

namespace pellora {
namespace {

constexpr float kEpsilon = 0.00001f;
constexpr float kPi = 3.14159265358979323846f;

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Rotates `v` by `angle` radians about the unit `axis` (Rodrigues).
glm::vec3 RotateAbout(const glm::vec3& v, const glm::vec3& axis, float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  return v * c + glm::cross(axis, v) * s + axis * (glm::dot(axis, v) * (1.0f - c));
}

// A unit vector orthogonal to the unit vector `n`.
glm::vec3 Orthogonal(const glm::vec3& n) {
  // Using the larger pair of components keeps the sum under the root at about 0.5 or more, so the
  // division is well defined.
  if (std::fabs(n.z) > 0.70710678f) {
    float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

}  // namespace

glm::vec3 Vector3Helper::Normalize(const glm::vec3& v) {
  float length = glm::length(v);
  return length > kEpsilon ? v / length : glm::vec3(0.0f);
}

glm::vec3 Vector3Helper::SlerpVectors(const glm::vec3& a, const glm::vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float lengthA = glm::length(a);
  float lengthB = glm::length(b);
  // A vector this short has no usable direction.
  if (lengthA < kEpsilon || lengthB < kEpsilon) return Lerp(a, b, t);

  // Length is blended apart from direction: 2 and 4 at t = 0.5 give 3.
  float length = lengthA + (lengthB - lengthA) * t;
  float cosine = glm::dot(a, b) / (lengthA * lengthB);
  // Nearly parallel vectors have a cross product too small to normalise.
  if (cosine > 1.0f - kEpsilon) return Lerp(a, b, t);

  glm::vec3 from = a / lengthA;
  // Opposite vectors define no plane, so a perpendicular axis is picked.
  if (cosine < -1.0f + kEpsilon) return RotateAbout(from, Orthogonal(from), kPi * t) * length;

  glm::vec3 axis = glm::normalize(glm::cross(a, b));
  float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * t;
  return RotateAbout(from, axis, angle) * length;
}

glm::vec3 Vector3Helper::Slerp(const glm::vec3& source, const glm::vec3& target, float t) {
  // The fixed y keeps opposite headings from being opposite vectors: (1, 0, 0) and (-1, 0, 0) get
  // a cosine of 0.6.
  glm::vec3 a = Normalize({source.x, -2.0f, source.z});
  glm::vec3 b = Normalize({target.x, -2.0f, target.z});
  glm::vec3 turned = SlerpVectors(a, b, t);
  turned.y = 0.0f;
  return Normalize(turned);
}

}  // namespace pellora
