/*
 * Records shapes in a list and rasterises them on request by evaluating each one's signed distance
 * at every pixel centre. Distance is negative inside a shape, and Paint turns it into edge
 * coverage that scales the colour's alpha. The outline is laid down first, then the shapes are
 * composited over it in insertion order. Painting changes no recorded state, so one painter can
 * produce several sizes.
 */
#include "engine/render/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Signed distance to a convex polygon: negative inside.
float PolygonDistance(const std::vector<glm::vec2>& v, glm::vec2 p) {
  float d = std::numeric_limits<float>::max();
  bool inside = true;
  float winding = 0;
  // The sum is twice the polygon's signed area; only its sign matters, telling which side of each
  // edge is the inner one.
  for (std::size_t i = 0; i < v.size(); ++i) winding += Cross(v[i], v[(i + 1) % v.size()]);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const glm::vec2 a = v[i], b = v[(i + 1) % v.size()];
    const glm::vec2 e = b - a, w = p - a;
    // Clamping keeps the nearest point on the edge segment instead of its infinite line; the tiny
    // minimum avoids dividing by zero when two corners coincide.
    const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    d = std::min(d, glm::length(w - e * t));
    if (Cross(e, w) * winding < 0) inside = false;
  }
  return inside ? -d : d;
}

// Composites with straight, not premultiplied, alpha, hence the division by the resulting alpha.
// Half-transparent white over opaque black gives opaque mid-grey. Two fully transparent inputs
// return early, since that division would be by zero.
glm::vec4 Over(glm::vec4 dst, glm::vec4 src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return glm::vec4(0);
  const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / a;
  return {rgb, a};
}

}  // namespace

IconPainter& IconPainter::Add(Shape s) {
  // The current mode overrides whatever the shape carried. No method clears the mode, so shapes
  // that need an outline must be added before DetailsFollow.
  s.detail = details_;
  shapes_.push_back(std::move(s));
  return *this;
}

IconPainter& IconPainter::Circle(glm::vec2 c, float r, glm::vec4 color) {
  return Add({Kind::Circle, c, {}, r, 0, 0, {}, color});
}
IconPainter& IconPainter::Ellipse(glm::vec2 c, glm::vec2 radii, glm::vec4 color) {
  return Add({Kind::Ellipse, c, radii, 0, 0, 0, {}, color});
}
IconPainter& IconPainter::Box(glm::vec2 c, glm::vec2 half, float degrees, float r, glm::vec4 color) {
  return Add({Kind::Box, c, half, r, 0, glm::radians(degrees), {}, color});
}
IconPainter& IconPainter::Capsule(glm::vec2 a, glm::vec2 b, float r, glm::vec4 color) {
  return Add({Kind::Capsule, a, b, r, 0, 0, {}, color});
}
IconPainter& IconPainter::Polygon(std::vector<glm::vec2> corners, glm::vec4 color) {
  if (corners.size() < 3) return *this;
  return Add({Kind::Polygon, {}, {}, 0, 0, 0, std::move(corners), color});
}
IconPainter& IconPainter::Ring(glm::vec2 c, float r, float width, glm::vec4 color) {
  return Add({Kind::Ring, c, {}, r, width, 0, {}, color});
}
IconPainter& IconPainter::Outline(float width, glm::vec4 color) {
  outlineWidth_ = std::max(0.0f, width);
  outlineColor_ = color;
  return *this;
}
IconPainter& IconPainter::DetailsFollow() {
  details_ = true;
  return *this;
}

float IconPainter::Distance(const Shape& s, glm::vec2 p) {
  switch (s.kind) {
    case Kind::Circle:
      return glm::length(p - s.a) - s.radius;
    case Kind::Ellipse: {
      // Scaled circle: exact enough for the small, round ellipses icons use.
      const glm::vec2 q = (p - s.a) / s.b;
      const float k = glm::length(q);
      return (k - 1.0f) * std::min(s.b.x, s.b.y);
    }
    case Kind::Box: {
      // Rotating the point by the opposite angle lets the box be treated as axis-aligned.
      const float c = std::cos(-s.angle), sn = std::sin(-s.angle);
      const glm::vec2 d = p - s.a;
      const glm::vec2 local{d.x * c - d.y * sn, d.x * sn + d.y * c};
      // The box is shrunk by the corner radius and the distance reduced by it again, so rounding
      // keeps the outer size: half size 0.3 with radius 0.1 is a 0.2 box grown by 0.1.
      const glm::vec2 q = glm::abs(local) - (s.b - glm::vec2(s.radius));
      return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - s.radius;
    }
    case Kind::Capsule: {
      const glm::vec2 e = s.b - s.a;
      const float t = std::clamp(glm::dot(p - s.a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
      return glm::length(p - s.a - e * t) - s.radius;
    }
    case Kind::Polygon:
      return PolygonDistance(s.corners, p);
    case Kind::Ring:
      return std::abs(glm::length(p - s.a) - s.radius) - s.width * 0.5f;
  }
  return 1.0f;
}

PixelImage IconPainter::Paint(int size) const {
  PixelImage image;
  if (size < 1) return image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  // Dividing a distance by this expresses it in pixels: an edge through the pixel's centre gives
  // coverage 0.5, half a pixel inside gives 1 and half a pixel outside gives 0.
  const float pixel = 1.0f / static_cast<float>(size);
  // Coverage over about one pixel on either side of an edge.
  auto cover = [pixel](float d) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
      glm::vec4 out(0);
      if (outlineWidth_ > 0) {
        // The smallest distance over the shapes describes their union, so no outline appears where
        // they overlap. If all are details it stays huge and the outline's coverage is 0.
        float nearest = std::numeric_limits<float>::max();
        for (const Shape& s : shapes_) {
          if (!s.detail) nearest = std::min(nearest, Distance(s, p));
        }
        glm::vec4 o = outlineColor_;
        o.a *= cover(nearest - outlineWidth_);
        out = o;
      }
      for (const Shape& s : shapes_) {
        glm::vec4 c = s.color;
        c.a *= cover(Distance(s, p));
        if (c.a > 0) out = Over(out, c);
      }
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
      for (int k = 0; k < 4; ++k) image.rgba[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
    }
  }
  return image;
}

}  // namespace engine
