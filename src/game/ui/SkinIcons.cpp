/*
 * Registers a painting function for each named picture of each skin; Portrait does the drawing
 * when the function is called, from two colours and two flags.
 */
#include "game/ui/SkinIcons.h"

#include "engine/render/IconPainter.h"
#include "engine/render/SpriteRegistry.h"
#include "game/player/PlayerSkinSO.h"

namespace pellora {

namespace {

constexpr int kPictureSize = 128;
const glm::vec4 kOutline{0.13f, 0.09f, 0.07f, 1};
const glm::vec4 kSkinTone{0.95f, 0.79f, 0.63f, 1};
const glm::vec4 kHair{0.35f, 0.23f, 0.14f, 1};

// Draws from back to front: ring, backdrop, outfit, face, hair, eyes, hat. `dimmed` only greys the
// backdrop; the figure keeps its colours.
engine::PixelImage Portrait(glm::vec4 outfit, glm::vec4 hat, bool selected, bool dimmed) {
  engine::IconPainter p;
  p.Outline(0.04f, kOutline);
  // The backdrop of radius 0.42 covers the middle of this disc of radius 0.47, which leaves a
  // golden ring 0.05 wide.
  if (selected) p.Circle({0.5f, 0.5f}, 0.47f, {1, 0.83f, 0.25f, 1});
  p.Circle({0.5f, 0.5f}, 0.42f, dimmed ? glm::vec4(0.5f, 0.5f, 0.55f, 1) : glm::vec4(0.93f, 0.95f, 1, 1));
  p.DetailsFollow()
      .Box({0.5f, 0.82f}, {0.26f, 0.16f}, 0, 0.12f, outfit)
      .Circle({0.5f, 0.47f}, 0.19f, kSkinTone)
      .Ellipse({0.5f, 0.33f}, {0.19f, 0.09f}, kHair)
      .Circle({0.43f, 0.49f}, 0.025f, {0.13f, 0.13f, 0.13f, 1})
      .Circle({0.57f, 0.49f}, 0.025f, {0.13f, 0.13f, 0.13f, 1});
  // A hat colour with zero alpha means the skin has no hat.
  if (hat.a > 0) {
    p.Box({0.5f, 0.30f}, {0.25f, 0.045f}, 0, 0.02f, hat).Box({0.5f, 0.22f}, {0.14f, 0.09f}, 0, 0.04f, hat);
  }
  return p.Paint(kPictureSize);
}

}  // namespace

void SkinIcons::Register(engine::SpriteRegistry& sprites, const std::vector<PlayerSkinSO*>& skins) {
  for (const PlayerSkinSO* skin : skins) {
    if (skin == nullptr) continue;
    const glm::vec4 outfit = skin->outfitColor, hat = skin->hatColor;
    auto add = [&](const std::string& name, bool selected, bool dimmed) {
      // The colours and flags are captured by value, so painting later needs neither the skin nor
      // this loop's locals.
      if (!name.empty()) sprites.RegisterPicture(name, [outfit, hat, selected, dimmed] {
        return Portrait(outfit, hat, selected, dimmed);
      });
    };
    add(skin->SkinIconPictoOwned, false, false);
    add(skin->SkinIconFullSize, false, false);
    add(skin->SkinIconPictoUnlocked, false, true);
    add(skin->SkinIconSelected, true, false);
  }
}

}  // namespace pellora
