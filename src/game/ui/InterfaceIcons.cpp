/*
 * Paints the interface's own pictures and registers them by name. The gear and the shirt are light
 * shapes on a round badge, and parts meant to look cut out are painted in the badge's colour.
 */
#include "game/ui/InterfaceIcons.h"

#include <cmath>
#include <vector>

#include "engine/render/IconPainter.h"
#include "engine/render/SpriteRegistry.h"

namespace pellora {

namespace {

constexpr int kPictureSize = 128;
const glm::vec4 kOutline{0.13f, 0.09f, 0.07f, 1};
const glm::vec4 kBadge{0.42f, 0.33f, 0.62f, 1};

engine::PixelImage Gear() {
  engine::IconPainter p;
  p.Outline(0.04f, kOutline).Circle({0.5f, 0.5f}, 0.45f, kBadge).DetailsFollow();
  const glm::vec4 metal{0.93f, 0.93f, 0.96f, 1};
  // Eight teeth, 45 degrees apart, each turned to point outward. For i = 1 the centre is 0.5 +
  // 0.22 * 0.707, about 0.656, on both axes. The hub is drawn afterwards and covers their inner
  // ends.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
    p.Box({0.5f + std::cos(a) * 0.22f, 0.5f + std::sin(a) * 0.22f}, {0.07f, 0.06f}, glm::degrees(a), 0.02f, metal);
  }
  p.Circle({0.5f, 0.5f}, 0.21f, metal).Circle({0.5f, 0.5f}, 0.09f, kBadge);
  return p.Paint(kPictureSize);
}

engine::PixelImage Shirt() {
  engine::IconPainter p;
  p.Outline(0.04f, kOutline).Circle({0.5f, 0.5f}, 0.45f, kBadge).DetailsFollow();
  const glm::vec4 cloth{0.98f, 0.8f, 0.3f, 1};
  // Both sleeves share a shoulder corner with the body, so the pieces join without a gap.
  p.Polygon({{0.34f, 0.3f}, {0.66f, 0.3f}, {0.68f, 0.74f}, {0.32f, 0.74f}}, cloth)
      .Polygon({{0.34f, 0.3f}, {0.2f, 0.4f}, {0.26f, 0.52f}, {0.36f, 0.46f}}, cloth)
      .Polygon({{0.66f, 0.3f}, {0.8f, 0.4f}, {0.74f, 0.52f}, {0.64f, 0.46f}}, cloth)
      .Ellipse({0.5f, 0.31f}, {0.08f, 0.04f}, kBadge);
  return p.Paint(kPictureSize);
}

// The quests' star, drawn beside their progress over the world.
engine::PixelImage Star() {
  engine::IconPainter p;
  p.Outline(0.05f, kOutline);
  // The painter fills convex shapes: the star is its inner pentagon and five points.
  auto at = [](int i) {
    // Ten corners, 36 degrees apart, starting at the top: even ones are tips, odd ones notches.
    // Sine is subtracted because y grows downward, so corner 0 lands at {0.5, 0.04}.
    const float a = 3.14159265f / 2.0f + static_cast<float>(i) * 3.14159265f / 5.0f;
    const float r = i % 2 == 0 ? 0.46f : 0.2f;
    return glm::vec2{0.5f + std::cos(a) * r, 0.5f - std::sin(a) * r};
  };
  const glm::vec4 gold{1.0f, 0.82f, 0.25f, 1};
  std::vector<glm::vec2> inner;
  for (int i = 1; i < 10; i += 2) inner.push_back(at(i));
  p.Polygon(inner, gold);
  // Each point is a triangle from a tip to the notches beside it; for tip 0 the earlier notch
  // wraps round to 9.
  for (int i = 0; i < 10; i += 2) p.Polygon({at((i + 9) % 10), at(i), at(i + 1)}, gold);
  return p.Paint(kPictureSize);
}

}  // namespace

void InterfaceIcons::Register(engine::SpriteRegistry& sprites) {
  sprites.RegisterPicture(kSettings, Gear);
  sprites.RegisterPicture(kSkins, Shirt);
  sprites.RegisterPicture(kQuest, Star);
}

}  // namespace pellora
