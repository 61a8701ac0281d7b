#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::phys {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kHalfSqrt3 = 0.8660254037844386f;
// Shapes closer than this count as touching; it absorbs the rounding of float geometry at world scale.
constexpr float kTouch = 1e-5f;
// A sweep by conservative advancement stops when the gap is below this.
constexpr float kSweepTolerance = 1e-4f;
constexpr int kMaxAdvanceSteps = 32;

// Hexagonal prism in its own frame (flat-topped): the three slab normals of its sides and the three
// directions of its corners (the six corners are +-these, times the corner radius). The horizontal edges
// run along the corner directions too.
constexpr glm::vec3 kHexSide[3] = {{kHalfSqrt3, 0, 0.5f}, {0, 0, 1}, {-kHalfSqrt3, 0, 0.5f}};
// The same prism seen from above (x, z): corner k at 60k degrees, side k between corners k and k + 1.
constexpr glm::vec2 kHexCorner2[6] = {{1, 0},  {0.5f, kHalfSqrt3},   {-0.5f, kHalfSqrt3},
                                      {-1, 0}, {-0.5f, -kHalfSqrt3}, {0.5f, -kHalfSqrt3}};
constexpr glm::vec2 kHexSideNormal2[6] = {{kHalfSqrt3, 0.5f},   {0, 1},  {-kHalfSqrt3, 0.5f},
                                          {-kHalfSqrt3, -0.5f}, {0, -1}, {kHalfSqrt3, -0.5f}};

inline float Sign(float v) {
  return v < 0 ? -1.0f : 1.0f;
}

// The unit direction of v; v's length comes from a different rounding path than the caller's distance.
inline glm::vec3 Direction(const glm::vec3& v, const glm::vec3& fallback) {
  float len2 = glm::dot(v, v);
  return len2 > 1e-24f ? v / std::sqrt(len2) : fallback;
}

// World corner directions of a hex: C0 = x, C1 = x/2 + z*sqrt3/2, C2 = -x/2 + z*sqrt3/2.
inline void HexCorners(const WorldShape& s, glm::vec3 out[3]) {
  const glm::vec3& x = s.axes[0];
  const glm::vec3& z = s.axes[2];
  out[0] = x;
  out[1] = 0.5f * x + kHalfSqrt3 * z;
  out[2] = -0.5f * x + kHalfSqrt3 * z;
}

inline void HexSides(const WorldShape& s, glm::vec3 out[3]) {
  const glm::vec3& x = s.axes[0];
  const glm::vec3& z = s.axes[2];
  out[0] = kHalfSqrt3 * x + 0.5f * z;
  out[1] = z;
  out[2] = -kHalfSqrt3 * x + 0.5f * z;
}

// Face normals (as slab axes) of a polytope; returns their count.
int FaceAxes(const WorldShape& s, glm::vec3 out[4]) {
  if (s.type == ShapeType::Box) {
    out[0] = s.axes[0];
    out[1] = s.axes[1];
    out[2] = s.axes[2];
    return 3;
  }
  out[0] = s.axes[1];
  HexSides(s, out + 1);
  return 4;
}

// Edge directions of a polytope; returns their count. A segment core has one, a point none.
int EdgeDirections(const WorldShape& s, glm::vec3 out[4]) {
  switch (s.type) {
    case ShapeType::Box:
      out[0] = s.axes[0];
      out[1] = s.axes[1];
      out[2] = s.axes[2];
      return 3;
    case ShapeType::HexPrism:
      out[0] = s.axes[1];
      HexCorners(s, out + 1);
      return 4;
    case ShapeType::Capsule:
      if (s.half.y <= 0) return 0;
      out[0] = s.axes[1];
      return 1;
    case ShapeType::Sphere:
      return 0;
  }
  return 0;
}

// The point of the shape's core (the centre, the segment, the polytope itself) furthest along d.
glm::vec3 CoreSupport(const WorldShape& s, const glm::vec3& d) {
  switch (s.type) {
    case ShapeType::Sphere:
      return s.center;
    case ShapeType::Capsule:
      return s.center + s.axes[1] * (Sign(glm::dot(d, s.axes[1])) * s.half.y);
    case ShapeType::Box:
      return s.center + s.axes[0] * (Sign(glm::dot(d, s.axes[0])) * s.half.x) +
             s.axes[1] * (Sign(glm::dot(d, s.axes[1])) * s.half.y) +
             s.axes[2] * (Sign(glm::dot(d, s.axes[2])) * s.half.z);
    case ShapeType::HexPrism: {
      glm::vec3 c[3];
      HexCorners(s, c);
      float q[3] = {glm::dot(d, c[0]), glm::dot(d, c[1]), glm::dot(d, c[2])};
      int best = 0;
      if (std::abs(q[1]) > std::abs(q[best])) best = 1;
      if (std::abs(q[2]) > std::abs(q[best])) best = 2;
      return s.center + s.axes[1] * (Sign(glm::dot(d, s.axes[1])) * s.half.y) +
             c[best] * (Sign(q[best]) * s.half.x);
    }
  }
  return s.center;
}

inline void SegmentOf(const WorldShape& s, glm::vec3& p0, glm::vec3& p1) {
  glm::vec3 h = s.axes[1] * s.half.y;
  p0 = s.center - h;
  p1 = s.center + h;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p) {
  glm::vec3 d = p1 - p0;
  float dd = glm::dot(d, d);
  if (dd <= 1e-20f) return p0;
  float t = std::clamp(glm::dot(p - p0, d) / dd, 0.0f, 1.0f);
  return p0 + d * t;
}

// Nearest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                           glm::vec3& c1, glm::vec3& c2) {
  constexpr float kEps = 1e-12f;
  glm::vec3 d1 = q1 - p1;
  glm::vec3 d2 = q2 - p2;
  glm::vec3 r = p1 - p2;
  float a = glm::dot(d1, d1);
  float e = glm::dot(d2, d2);
  float f = glm::dot(d2, r);
  float s = 0;
  float t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// ---- GJK: distance between two convex cores -------------------------------------------------------------

struct SimplexVertex {
  glm::vec3 w;  // a - b
  glm::vec3 a;
  glm::vec3 b;
};

// Closest point to the origin of a triangle (Ericson 5.1.5); writes barycentric weights.
glm::vec3 ClosestOnTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float bary[3]) {
  glm::vec3 ab = b - a;
  glm::vec3 ac = c - a;
  glm::vec3 ap = -a;
  float d1 = glm::dot(ab, ap);
  float d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) {
    bary[0] = 1, bary[1] = 0, bary[2] = 0;
    return a;
  }
  glm::vec3 bp = -b;
  float d3 = glm::dot(ab, bp);
  float d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) {
    bary[0] = 0, bary[1] = 1, bary[2] = 0;
    return b;
  }
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    float v = d1 / (d1 - d3);
    bary[0] = 1 - v, bary[1] = v, bary[2] = 0;
    return a + ab * v;
  }
  glm::vec3 cp = -c;
  float d5 = glm::dot(ab, cp);
  float d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) {
    bary[0] = 0, bary[1] = 0, bary[2] = 1;
    return c;
  }
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    float w = d2 / (d2 - d6);
    bary[0] = 1 - w, bary[1] = 0, bary[2] = w;
    return a + ac * w;
  }
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    bary[0] = 0, bary[1] = 1 - w, bary[2] = w;
    return b + (c - b) * w;
  }
  float denom = 1.0f / (va + vb + vc);
  float v = vb * denom;
  float w = vc * denom;
  bary[0] = 1 - v - w, bary[1] = v, bary[2] = w;
  return a + ab * v + ac * w;
}

// Reduces the simplex to the vertices that support its point nearest the origin and returns that point.
// Returns false when the origin lies inside a full tetrahedron.
bool ReduceSimplex(SimplexVertex* s, int& n, float* lambda, glm::vec3& v) {
  switch (n) {
    case 1:
      lambda[0] = 1;
      v = s[0].w;
      return true;
    case 2: {
      glm::vec3 d = s[1].w - s[0].w;
      float dd = glm::dot(d, d);
      float t = dd > 1e-20f ? std::clamp(-glm::dot(s[0].w, d) / dd, 0.0f, 1.0f) : 0.0f;
      if (t <= 0) {
        n = 1;
        lambda[0] = 1;
        v = s[0].w;
      } else if (t >= 1) {
        s[0] = s[1];
        n = 1;
        lambda[0] = 1;
        v = s[0].w;
      } else {
        lambda[0] = 1 - t;
        lambda[1] = t;
        v = s[0].w + d * t;
      }
      return true;
    }
    case 3: {
      float bary[3];
      v = ClosestOnTriangle(s[0].w, s[1].w, s[2].w, bary);
      int out = 0;
      for (int i = 0; i < 3; ++i) {
        if (bary[i] > 0) {
          s[out] = s[i];
          lambda[out] = bary[i];
          ++out;
        }
      }
      n = out;
      return true;
    }
    case 4: {
      // The origin is outside a face when it lies on the other side of it than the fourth vertex.
      static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
      float bestDist = kInf;
      int bestFace = -1;
      float bestBary[3] = {0, 0, 0};
      glm::vec3 bestPoint(0);
      for (int f = 0; f < 4; ++f) {
        const glm::vec3& a = s[kFaces[f][0]].w;
        const glm::vec3& b = s[kFaces[f][1]].w;
        const glm::vec3& c = s[kFaces[f][2]].w;
        const glm::vec3& d = s[kFaces[f][3]].w;
        glm::vec3 normal = glm::cross(b - a, c - a);
        float signOrigin = glm::dot(-a, normal);
        float signOther = glm::dot(d - a, normal);
        // A flat tetrahedron has no inside: test every face then.
        bool outside = signOrigin * signOther < 0 || std::abs(signOther) <= 1e-12f;
        if (!outside) continue;
        float bary[3];
        glm::vec3 p = ClosestOnTriangle(a, b, c, bary);
        float dist = glm::dot(p, p);
        if (dist < bestDist) {
          bestDist = dist;
          bestFace = f;
          bestPoint = p;
          bestBary[0] = bary[0], bestBary[1] = bary[1], bestBary[2] = bary[2];
        }
      }
      if (bestFace < 0) return false;
      SimplexVertex face[3] = {s[kFaces[bestFace][0]], s[kFaces[bestFace][1]], s[kFaces[bestFace][2]]};
      int out = 0;
      for (int i = 0; i < 3; ++i) {
        if (bestBary[i] > 0) {
          s[out] = face[i];
          lambda[out] = bestBary[i];
          ++out;
        }
      }
      n = out;
      v = bestPoint;
      return true;
    }
    default:
      return true;
  }
}

// Distance between the cores of a (moved by offsetA) and b; 0 when they intersect.
float GjkDistance(const WorldShape& a, const glm::vec3& offsetA, const WorldShape& b, glm::vec3& pa,
                  glm::vec3& pb) {
  SimplexVertex simplex[4];
  float lambda[4] = {1, 0, 0, 0};
  int n = 1;
  glm::vec3 dir = (a.center + offsetA) - b.center;
  if (glm::dot(dir, dir) < 1e-12f) dir = glm::vec3(1, 0, 0);
  simplex[0].a = CoreSupport(a, -dir) + offsetA;
  simplex[0].b = CoreSupport(b, dir);
  simplex[0].w = simplex[0].a - simplex[0].b;
  glm::vec3 v = simplex[0].w;
  float vv = glm::dot(v, v);
  for (int iteration = 0; iteration < 40; ++iteration) {
    if (vv <= 1e-14f) break;
    SimplexVertex next;
    next.a = CoreSupport(a, -v) + offsetA;
    next.b = CoreSupport(b, v);
    next.w = next.a - next.b;
    // No support point gets closer than the current one: converged.
    if (vv - glm::dot(v, next.w) <= 1e-6f * vv) break;
    bool duplicate = false;
    for (int i = 0; i < n; ++i) {
      glm::vec3 d = simplex[i].w - next.w;
      if (glm::dot(d, d) <= 1e-14f) duplicate = true;
    }
    if (duplicate) break;
    SimplexVertex saved[4];
    float savedLambda[4];
    int savedN = n;
    for (int i = 0; i < n; ++i) saved[i] = simplex[i], savedLambda[i] = lambda[i];
    simplex[n++] = next;
    glm::vec3 nv;
    if (!ReduceSimplex(simplex, n, lambda, nv)) {
      vv = 0;
      break;
    }
    float nvv = glm::dot(nv, nv);
    if (nvv >= vv) {
      // Rounding stalled the descent; keep the previous, better simplex.
      n = savedN;
      for (int i = 0; i < n; ++i) simplex[i] = saved[i], lambda[i] = savedLambda[i];
      break;
    }
    v = nv;
    vv = nvv;
  }
  pa = glm::vec3(0);
  pb = glm::vec3(0);
  for (int i = 0; i < n; ++i) {
    pa += simplex[i].a * lambda[i];
    pb += simplex[i].b * lambda[i];
  }
  if (vv <= 1e-14f) {
    pb = pa;
    return 0;
  }
  return std::sqrt(vv);
}

// Distance between the cores of a (moved by offsetA) and b, with exact formulas where the cores allow.
float CoreDistance(const WorldShape& a, const glm::vec3& offsetA, const WorldShape& b, glm::vec3& pa,
                   glm::vec3& pb) {
  const bool aPoint = a.type == ShapeType::Sphere;
  const bool bPoint = b.type == ShapeType::Sphere;
  const bool aSeg = a.type == ShapeType::Capsule;
  const bool bSeg = b.type == ShapeType::Capsule;
  if (aPoint || bPoint) {
    // Point against anything: the nearest point of the other core.
    const bool swap = !aPoint;
    const WorldShape& point = swap ? b : a;
    const WorldShape& other = swap ? a : b;
    glm::vec3 p = point.center + (swap ? glm::vec3(0) : offsetA);
    glm::vec3 otherOffset = swap ? offsetA : glm::vec3(0);
    glm::vec3 q;
    if (other.type == ShapeType::Sphere) {
      q = other.center + otherOffset;
    } else if (other.type == ShapeType::Capsule) {
      glm::vec3 p0, p1;
      SegmentOf(other, p0, p1);
      q = ClosestOnSegment(p0 + otherOffset, p1 + otherOffset, p);
    } else {
      q = ClosestPoint(other, p - otherOffset) + otherOffset;
    }
    pa = swap ? q : p;
    pb = swap ? p : q;
    return glm::length(p - q);
  }
  if (aSeg && bSeg) {
    glm::vec3 a0, a1, b0, b1;
    SegmentOf(a, a0, a1);
    SegmentOf(b, b0, b1);
    ClosestSegmentSegment(a0 + offsetA, a1 + offsetA, b0, b1, pa, pb);
    return glm::length(pa - pb);
  }
  return GjkDistance(a, offsetA, b, pa, pb);
}

// ---- Separating axes between polytopes ------------------------------------------------------------------

// Calls f(unit axis) for every candidate separating axis of two shapes: the faces of polytopes and the
// cross products of edge directions (a segment core counts as one edge). Stops when f returns false.
template <class F>
bool ForEachAxis(const WorldShape& a, const WorldShape& b, F&& f) {
  glm::vec3 faces[4];
  if (a.IsPolytope()) {
    int n = FaceAxes(a, faces);
    for (int i = 0; i < n; ++i) {
      if (!f(faces[i])) return false;
    }
  }
  if (b.IsPolytope()) {
    int n = FaceAxes(b, faces);
    for (int i = 0; i < n; ++i) {
      if (!f(faces[i])) return false;
    }
  }
  glm::vec3 ea[4];
  glm::vec3 eb[4];
  int na = EdgeDirections(a, ea);
  int nb = EdgeDirections(b, eb);
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < nb; ++j) {
      glm::vec3 axis = glm::cross(ea[i], eb[j]);
      float len2 = glm::dot(axis, axis);
      if (len2 < 1e-8f) continue;  // parallel edges add nothing the faces do not
      if (!f(axis / std::sqrt(len2))) return false;
    }
  }
  return true;
}

bool SatOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 d = b.center - a.center;
  return ForEachAxis(a, b, [&](const glm::vec3& axis) {
    return std::abs(glm::dot(d, axis)) <= ProjectedRadius(a, axis) + ProjectedRadius(b, axis) + kTouch;
  });
}

// Smallest overlap over the separating axes; false if some axis separates.
bool SatPenetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
  const glm::vec3 d = b.center - a.center;
  float best = kInf;
  glm::vec3 bestNormal(0, 1, 0);
  bool overlapping = ForEachAxis(a, b, [&](const glm::vec3& axis) {
    float dist = glm::dot(d, axis);
    float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::abs(dist);
    if (overlap < -kTouch) return false;
    if (overlap < best) {
      best = overlap;
      bestNormal = dist > 0 ? -axis : axis;  // b lies along +axis: a leaves along -axis
    }
    return true;
  });
  if (!overlapping) return false;
  normal = bestNormal;
  depth = std::max(best, 0.0f);
  return true;
}

// Exact time of impact of two polytopes in linear motion: the ray against their Minkowski difference,
// clipped by every separating-axis slab.
bool SatSweep(const WorldShape& a, const glm::vec3& dir, float maxDistance, const WorldShape& b, float& enter,
              glm::vec3& normal, bool& startsInside) {
  const glm::vec3 d0 = a.center - b.center;
  float tEnter = -kInf;
  float tExit = kInf;
  glm::vec3 enterNormal(0);
  bool hit = ForEachAxis(a, b, [&](const glm::vec3& axis) {
    float reach = ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
    float p = glm::dot(d0, axis);
    float v = glm::dot(dir, axis);
    if (std::abs(v) < 1e-9f) return std::abs(p) <= reach + kTouch;
    float t1 = (-reach - p) / v;
    float t2 = (reach - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterNormal = v < 0 ? axis : -axis;
    }
    tExit = std::min(tExit, t2);
    return tEnter <= tExit + kTouch && tExit >= -kTouch && tEnter <= maxDistance;
  });
  if (!hit) return false;
  startsInside = tEnter < -kTouch;
  enter = std::max(tEnter, 0.0f);
  normal = enterNormal;
  return true;
}

}  // namespace

// ---- Construction and bounds -----------------------------------------------------------------------------

WorldShape MakeSphere(const glm::vec3& center, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.center = center;
  s.half = glm::vec3(std::max(radius, 0.0f), 0, 0);
  return s;
}

WorldShape MakeBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.center = center;
  s.axes = axes;
  s.half = glm::max(halfExtents, glm::vec3(0));
  return s;
}

WorldShape MakeCapsule(const glm::vec3& center, const glm::mat3& axes, float radius, float halfSegment) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.center = center;
  s.axes = axes;
  s.half = glm::vec3(std::max(radius, 0.0f), std::max(halfSegment, 0.0f), 0);
  return s;
}

WorldShape MakeHexPrism(const glm::vec3& center, const glm::mat3& axes, float cornerRadius,
                        float halfHeight) {
  WorldShape s;
  s.type = ShapeType::HexPrism;
  s.center = center;
  s.axes = axes;
  float r = std::max(cornerRadius, 0.0f);
  s.half = glm::vec3(r, std::max(halfHeight, 0.0f), r * kHalfSqrt3);
  return s;
}

float ProjectedRadius(const WorldShape& s, const glm::vec3& axis) {
  switch (s.type) {
    case ShapeType::Sphere:
      return s.half.x * glm::length(axis);
    case ShapeType::Capsule:
      return std::abs(glm::dot(axis, s.axes[1])) * s.half.y + s.half.x * glm::length(axis);
    case ShapeType::Box:
      return std::abs(glm::dot(axis, s.axes[0])) * s.half.x + std::abs(glm::dot(axis, s.axes[1])) * s.half.y +
             std::abs(glm::dot(axis, s.axes[2])) * s.half.z;
    case ShapeType::HexPrism: {
      float lx = glm::dot(axis, s.axes[0]);
      float lz = glm::dot(axis, s.axes[2]);
      float corner = std::max(std::abs(lx), std::max(std::abs(0.5f * lx + kHalfSqrt3 * lz),
                                                     std::abs(-0.5f * lx + kHalfSqrt3 * lz)));
      return std::abs(glm::dot(axis, s.axes[1])) * s.half.y + corner * s.half.x;
    }
  }
  return 0;
}

Bounds ShapeBounds(const WorldShape& s) {
  glm::vec3 extents(0);
  for (int i = 0; i < 3; ++i) {
    glm::vec3 unit(0);
    unit[i] = 1;
    extents[i] = ProjectedRadius(s, unit);
  }
  return Bounds::FromCenterExtents(s.center, extents);
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p) {
  switch (s.type) {
    case ShapeType::Sphere: {
      glm::vec3 d = p - s.center;
      float len2 = glm::dot(d, d);
      if (len2 <= s.half.x * s.half.x) return p;
      return s.center + d * (s.half.x / std::sqrt(len2));
    }
    case ShapeType::Capsule: {
      glm::vec3 p0, p1;
      SegmentOf(s, p0, p1);
      glm::vec3 q = ClosestOnSegment(p0, p1, p);
      glm::vec3 d = p - q;
      float len2 = glm::dot(d, d);
      if (len2 <= s.half.x * s.half.x) return p;
      return q + d * (s.half.x / std::sqrt(len2));
    }
    case ShapeType::Box: {
      glm::vec3 local = glm::transpose(s.axes) * (p - s.center);
      local = glm::clamp(local, -s.half, s.half);
      return s.center + s.axes * local;
    }
    case ShapeType::HexPrism: {
      glm::vec3 local = glm::transpose(s.axes) * (p - s.center);
      float y = std::clamp(local.y, -s.half.y, s.half.y);
      glm::vec2 q(local.x, local.z);
      const float apothem = s.half.z;
      bool inside = true;
      for (const glm::vec3& n : kHexSide) {
        if (std::abs(n.x * q.x + n.z * q.y) > apothem) inside = false;
      }
      if (!inside) {
        // The nearest boundary point lies on a side that faces the point.
        glm::vec2 best = q;
        float bestDist = kInf;
        for (int k = 0; k < 6; ++k) {
          if (glm::dot(kHexSideNormal2[k], q) <= apothem) continue;
          const glm::vec2 c0 = kHexCorner2[k] * s.half.x;
          const glm::vec2 e = kHexCorner2[(k + 1) % 6] * s.half.x - c0;
          float t = std::clamp(glm::dot(q - c0, e) / glm::dot(e, e), 0.0f, 1.0f);
          glm::vec2 c = c0 + e * t;
          float dist = glm::dot(q - c, q - c);
          if (dist < bestDist) {
            bestDist = dist;
            best = c;
          }
        }
        q = best;
      }
      return s.center + s.axes * glm::vec3(q.x, y, q.y);
    }
  }
  return p;
}

// ---- Ray casts
// ---------------------------------------------------------------------------------------------

namespace {

bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& dir, float maxDistance,
               float& distance) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, dir);
  float cc = glm::dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  if (b > 0) return false;   // points away
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  if (t > maxDistance) return false;
  distance = t;
  return true;
}

// A ray against an intersection of slabs in the shape's frame; the slab bounds are compared with a small
// tolerance so that a ray exactly along an edge or through a corner hits, whatever the rounding.
bool RaySlabs(const glm::vec3* normals, const float* halfWidths, int count, const glm::vec3& o,
              const glm::vec3& dir, float maxDistance, float& distance, glm::vec3& normal) {
  float tEnter = -kInf;
  float tExit = kInf;
  glm::vec3 enterNormal(0);
  float tolerance = 0;
  for (int i = 0; i < count; ++i) {
    const float h = halfWidths[i];
    const float eps = 1e-5f * (1.0f + h);
    tolerance = std::max(tolerance, eps);
    float s = glm::dot(normals[i], o);
    float ds = glm::dot(normals[i], dir);
    if (std::abs(ds) < 1e-9f) {
      if (std::abs(s) > h + eps) return false;
      continue;
    }
    float t1 = (-h - s) / ds;
    float t2 = (h - s) / ds;
    glm::vec3 n = -normals[i];
    if (t1 > t2) {
      std::swap(t1, t2);
      n = normals[i];
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterNormal = n;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit + eps) return false;
  }
  if (tEnter < -tolerance) return false;  // starts inside (or the shape is behind)
  if (tEnter > maxDistance) return false;
  distance = std::max(tEnter, 0.0f);
  normal = enterNormal;
  return true;
}

}  // namespace

bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             float& distance, glm::vec3& normal) {
  switch (s.type) {
    case ShapeType::Sphere: {
      if (!RaySphere(s.center, s.half.x, origin, dir, maxDistance, distance)) return false;
      glm::vec3 n = origin + dir * distance - s.center;
      float len = glm::length(n);
      normal = len > 0 ? n / len : -dir;
      return true;
    }
    case ShapeType::Capsule: {
      glm::vec3 p0, p1;
      SegmentOf(s, p0, p1);
      const float r = s.half.x;
      glm::vec3 nearest = ClosestOnSegment(p0, p1, origin);
      if (glm::dot(origin - nearest, origin - nearest) < r * r) return false;
      float best = kInf;
      // Lateral surface of the cylinder between the two end spheres.
      glm::vec3 ba = p1 - p0;
      glm::vec3 oa = origin - p0;
      float baba = glm::dot(ba, ba);
      if (baba > 1e-12f) {
        float bard = glm::dot(ba, dir);
        float baoa = glm::dot(ba, oa);
        float rdoa = glm::dot(dir, oa);
        float oaoa = glm::dot(oa, oa);
        float a = baba - bard * bard;
        if (a > 1e-9f * baba) {
          float b = baba * rdoa - baoa * bard;
          float c = baba * oaoa - baoa * baoa - r * r * baba;
          float h = b * b - a * c;
          if (h >= 0) {
            float t = (-b - std::sqrt(h)) / a;
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) best = t;
          }
        }
      }
      // The end spheres; the capsule is their union with the cylinder, so its first hit is the earliest.
      float t;
      if (RaySphere(p0, r, origin, dir, maxDistance, t)) best = std::min(best, t);
      if (RaySphere(p1, r, origin, dir, maxDistance, t)) best = std::min(best, t);
      if (best == kInf || best > maxDistance) return false;
      distance = best;
      glm::vec3 p = origin + dir * best;
      glm::vec3 n = p - ClosestOnSegment(p0, p1, p);
      float len = glm::length(n);
      normal = len > 0 ? n / len : -dir;
      return true;
    }
    case ShapeType::Box:
    case ShapeType::HexPrism: {
      glm::mat3 toLocal = glm::transpose(s.axes);
      glm::vec3 o = toLocal * (origin - s.center);
      glm::vec3 d = toLocal * dir;
      glm::vec3 normals[4];
      float halves[4];
      int count;
      if (s.type == ShapeType::Box) {
        normals[0] = {1, 0, 0}, normals[1] = {0, 1, 0}, normals[2] = {0, 0, 1};
        halves[0] = s.half.x, halves[1] = s.half.y, halves[2] = s.half.z;
        count = 3;
      } else {
        normals[0] = {0, 1, 0};
        halves[0] = s.half.y;
        for (int k = 0; k < 3; ++k) normals[k + 1] = kHexSide[k], halves[k + 1] = s.half.z;
        count = 4;
      }
      glm::vec3 localNormal;
      if (!RaySlabs(normals, halves, count, o, d, maxDistance, distance, localNormal)) return false;
      normal = s.axes * localNormal;
      return true;
    }
  }
  return false;
}

// ---- Overlap, penetration, distance
// ------------------------------------------------------------------------

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.IsPolytope() && b.IsPolytope()) return SatOverlap(a, b);
  glm::vec3 pa, pb;
  float reach = a.Margin() + b.Margin() + kTouch;
  float dist = CoreDistance(a, glm::vec3(0), b, pa, pb);
  return dist <= reach;
}

bool Penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
  if (a.IsPolytope() && b.IsPolytope()) return SatPenetration(a, b, normal, depth);
  glm::vec3 pa, pb;
  const float margin = a.Margin() + b.Margin();
  float dist = CoreDistance(a, glm::vec3(0), b, pa, pb);
  if (dist > margin + kTouch) return false;
  if (dist > 1e-6f) {
    normal = Direction(pa - pb, glm::vec3(0, 1, 0));
    depth = std::max(margin - dist, 0.0f);
    return true;
  }
  if (a.IsPolytope() || b.IsPolytope()) {
    // The cores cross: the separating axes of the polytope (and of the segment) give the way out.
    if (SatPenetration(a, b, normal, depth)) return true;
  }
  // Two round cores meeting: leave upwards, or across the segment when it stands upright.
  glm::vec3 n(0, 1, 0);
  const WorldShape& seg = a.type == ShapeType::Capsule ? a : b;
  if (seg.type == ShapeType::Capsule && seg.half.y > 0) {
    const glm::vec3& axis = seg.axes[1];
    glm::vec3 across = n - axis * glm::dot(n, axis);
    n = Direction(across, Direction(glm::vec3(1, 0, 0) - axis * axis.x, glm::vec3(0, 0, 1)));
  }
  normal = n;
  depth = margin;
  return true;
}

float Distance(const WorldShape& a, const WorldShape& b, glm::vec3& pa, glm::vec3& pb) {
  float dist = CoreDistance(a, glm::vec3(0), b, pa, pb);
  const float ma = a.Margin();
  const float mb = b.Margin();
  if (dist <= 1e-7f) {
    pb = pa;
    return 0;
  }
  glm::vec3 n = Direction(pa - pb, glm::vec3(0, 1, 0));  // from b towards a
  float gap = dist - ma - mb;
  if (gap <= 0) {
    pa = pb = pb + n * mb;
    return 0;
  }
  pa -= n * ma;
  pb += n * mb;
  return gap;
}

// ---- Sweeps
// -------------------------------------------------------------------------------------------------

bool Sweep(const WorldShape& a, const glm::vec3& dir, float maxDistance, const WorldShape& b, SweepHit& hit) {
  if (a.IsPolytope() && b.IsPolytope()) {
    float enter;
    glm::vec3 normal;
    bool inside;
    if (!SatSweep(a, dir, maxDistance, b, enter, normal, inside)) return false;
    hit.startsInside = inside;
    hit.distance = enter;
    if (inside) {
      float depth;
      if (!Penetration(a, b, hit.normal, depth)) hit.normal = -dir;
      hit.point = ClosestPoint(b, a.center);
      return true;
    }
    hit.normal = normal;
    // The contact point: the nearest point of b to a, taken just before contact.
    glm::vec3 pa, pb;
    WorldShape moved = a;
    moved.center += dir * std::max(enter - 1e-3f, 0.0f);
    if (Distance(moved, b, pa, pb) > 0) {
      hit.point = pb;
    } else {
      hit.point = ClosestPoint(b, moved.center);
    }
    return true;
  }

  // Conservative advancement: move a up to the plane that separates it from b, until they touch.
  const float margin = a.Margin() + b.Margin();
  glm::vec3 pa, pb;
  float dist = CoreDistance(a, glm::vec3(0), b, pa, pb);
  float gap = dist - margin;
  // Touching counts as overlapping, as in Overlap: the caller decides whether it blocks the move.
  if (gap <= kTouch || dist <= 1e-6f) {
    float depth;
    hit.startsInside = true;
    hit.distance = 0;
    if (!Penetration(a, b, hit.normal, depth)) hit.normal = -dir;
    hit.point = ClosestPoint(b, a.center);
    return true;
  }
  float t = 0;
  for (int step = 0; step < kMaxAdvanceSteps; ++step) {
    glm::vec3 n = Direction(pa - pb, -dir);
    if (gap <= kSweepTolerance) {
      // Touching: a hit only when moving into b (the distance of convex shapes never falls again once it
      // stops falling).
      if (glm::dot(dir, n) >= kAlongSurface) return false;
      hit.startsInside = false;
      hit.distance = t;
      hit.normal = n;
      hit.point = pb + n * b.Margin();
      return true;
    }
    float approach = -glm::dot(dir, n);
    if (approach <= 1e-6f) return false;
    t += gap / approach;
    if (t > maxDistance) return false;
    dist = CoreDistance(a, dir * t, b, pa, pb);
    if (dist <= 1e-6f) {
      // Rounding carried the cores into each other; report the contact at this distance.
      hit.startsInside = false;
      hit.distance = t;
      hit.normal = n;
      hit.point = pb + n * b.Margin();
      return true;
    }
    gap = dist - margin;
  }
  hit.startsInside = false;
  hit.distance = t;
  hit.normal = Direction(pa - pb, -dir);
  hit.point = pb + hit.normal * b.Margin();
  return true;
}

}  // namespace engine::phys
