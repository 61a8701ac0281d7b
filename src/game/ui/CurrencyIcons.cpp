/*
 * Draws the currencies' pictures from simple shapes and gives them to the sprite registry.
 * Pictures maps an icon name to the function that draws it, and Kinds, Draw and Register all read
 * that map, so a new picture needs one drawing function and one entry there. The drawing functions
 * take the currency's colour and derive their light and dark tones from it through Shade.
 * Coordinates lie in the unit square with y growing downward: the cactus has its pot at 0.86 and
 * its flower at 0.18.
 */
#include "game/ui/CurrencyIcons.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"
#include "game/save/CurrencySOImpl.h"

namespace pellora {

namespace {

using engine::IconPainter;
using glm::vec2;
using glm::vec4;

constexpr int kPictureSize = 128;
const vec4 kOutline{0.13f, 0.09f, 0.07f, 1.0f};

// Scales the colour by k and caps each channel at 1, leaving the alpha alone. With k = 1.3, {0.5,
// 0.8, 0.2} becomes {0.65, 1, 0.26}: the green would be 1.04. A capped channel stops growing while
// the others go on, so bright colours shift in hue as k rises.
vec4 Shade(vec4 c, float k) { return {glm::min(glm::vec3(c) * k, glm::vec3(1)), c.a}; }

// Each picture fits the unit square with room for its outline.
void Log(IconPainter& p, vec4 c) {
  // The grain lines follow the tilt of the trunk: the first rises 0.14 over 0.32, about 24
  // degrees, like the box. The sawn end, its ring and its core share the centre {0.77, 0.40}, so
  // they have to move together.
  p.Outline(0.045f, kOutline)
      .Box({0.44f, 0.56f}, {0.36f, 0.17f}, -24, 0.16f, Shade(c, 1.0f))
      .Ellipse({0.77f, 0.40f}, {0.15f, 0.18f}, Shade(c, 1.45f))
      .DetailsFollow()
      .Ring({0.77f, 0.40f}, 0.09f, 0.03f, Shade(c, 0.85f))
      .Circle({0.77f, 0.40f}, 0.025f, Shade(c, 0.85f))
      .Capsule({0.20f, 0.62f}, {0.52f, 0.48f}, 0.018f, Shade(c, 0.72f))
      .Capsule({0.26f, 0.74f}, {0.56f, 0.61f}, 0.018f, Shade(c, 0.72f));
}

void Stone(IconPainter& p, vec4 c) {
  // The body comes before DetailsFollow and the lit and shaded facets after it. The corners go
  // round in order and keep the polygon convex, which the painter's fill needs.
  p.Outline(0.045f, kOutline)
      .Polygon({{0.16f, 0.66f}, {0.26f, 0.34f}, {0.50f, 0.20f}, {0.76f, 0.30f}, {0.88f, 0.60f}, {0.72f, 0.82f},
                {0.34f, 0.84f}},
               Shade(c, 1.0f))
      .DetailsFollow()
      .Polygon({{0.30f, 0.40f}, {0.50f, 0.28f}, {0.70f, 0.36f}, {0.54f, 0.50f}, {0.32f, 0.54f}}, Shade(c, 1.35f))
      .Polygon({{0.58f, 0.74f}, {0.80f, 0.58f}, {0.70f, 0.78f}}, Shade(c, 0.75f));
}

void Plank(IconPainter& p, vec4 c) {
  // Both boards tilt by 10 degrees and the grain runs along them: 0.07 up over 0.42 across is
  // about 9.5 degrees. Turning the boards means moving the grain and the knots as well.
  p.Outline(0.045f, kOutline)
      .Box({0.50f, 0.64f}, {0.40f, 0.12f}, -10, 0.04f, Shade(c, 0.9f))
      .Box({0.50f, 0.38f}, {0.40f, 0.12f}, -10, 0.04f, Shade(c, 1.1f))
      .DetailsFollow()
      .Capsule({0.20f, 0.43f}, {0.62f, 0.36f}, 0.014f, Shade(c, 0.75f))
      .Capsule({0.34f, 0.70f}, {0.80f, 0.62f}, 0.014f, Shade(c, 0.65f))
      .Circle({0.76f, 0.31f}, 0.025f, Shade(c, 0.7f))
      .Circle({0.22f, 0.69f}, 0.025f, Shade(c, 0.6f));
}

void Coin(IconPainter& p, vec4 c) {
  // The darker ring has the same radius as the bright face, 0.29, so it covers the edge where the
  // face meets the rim. The glint is plain white at alpha 0.7 and does not follow the currency's
  // colour.
  p.Outline(0.045f, kOutline)
      .Circle({0.5f, 0.5f}, 0.38f, Shade(c, 0.85f))
      .DetailsFollow()
      .Circle({0.5f, 0.5f}, 0.29f, Shade(c, 1.1f))
      .Ring({0.5f, 0.5f}, 0.29f, 0.025f, Shade(c, 0.7f))
      .Box({0.5f, 0.5f}, {0.06f, 0.17f}, 0, 0.05f, Shade(c, 0.75f))
      .Ellipse({0.38f, 0.34f}, {0.07f, 0.04f}, vec4(1, 1, 1, 0.7f));
}

void Cactus(IconPainter& p, vec4 c) {
  // Each arm is two capsules that share an elbow, {0.27, 0.58} on the left and {0.73, 0.50} on the
  // right. Their inner ends, at x 0.44 and 0.56, lie inside the trunk, which spans 0.38 to 0.62,
  // so no gap shows. The pot and the flower keep their own colours whatever the currency's is.
  p.Outline(0.045f, kOutline)
      .Capsule({0.50f, 0.22f}, {0.50f, 0.80f}, 0.12f, Shade(c, 1.0f))
      .Capsule({0.27f, 0.40f}, {0.27f, 0.58f}, 0.07f, Shade(c, 0.95f))
      .Capsule({0.27f, 0.58f}, {0.44f, 0.58f}, 0.07f, Shade(c, 0.95f))
      .Capsule({0.73f, 0.30f}, {0.73f, 0.50f}, 0.07f, Shade(c, 0.95f))
      .Capsule({0.73f, 0.50f}, {0.56f, 0.50f}, 0.07f, Shade(c, 0.95f))
      .Box({0.50f, 0.86f}, {0.22f, 0.06f}, 0, 0.03f, vec4(0.78f, 0.42f, 0.25f, 1))
      .DetailsFollow()
      .Capsule({0.46f, 0.26f}, {0.46f, 0.74f}, 0.02f, Shade(c, 1.35f))
      .Circle({0.50f, 0.18f}, 0.04f, vec4(0.98f, 0.55f, 0.75f, 1));
}

void Ice(IconPainter& p, vec4 c) {
  // The hexagon reads as a cube: the upper face is lightened, the right one darkened, and the left
  // one is the bare body. The faces reuse the hexagon's corners and meet at {0.50, 0.50}, so a
  // moved corner has to be changed in the faces too.
  p.Outline(0.045f, kOutline)
      .Polygon({{0.50f, 0.12f}, {0.80f, 0.32f}, {0.80f, 0.68f}, {0.50f, 0.88f}, {0.20f, 0.68f}, {0.20f, 0.32f}},
               Shade(c, 1.0f))
      .DetailsFollow()
      .Polygon({{0.50f, 0.12f}, {0.80f, 0.32f}, {0.50f, 0.50f}, {0.20f, 0.32f}}, Shade(c, 1.3f))
      .Polygon({{0.50f, 0.50f}, {0.80f, 0.32f}, {0.80f, 0.68f}, {0.50f, 0.88f}}, Shade(c, 0.8f))
      .Capsule({0.32f, 0.40f}, {0.32f, 0.58f}, 0.025f, vec4(1, 1, 1, 0.8f));
}

void Nugget(IconPainter& p, vec4 c) {
  // The pale facet, the dark pit and the white glint all lie within the body polygon, whose
  // corners must stay convex like the stone's.
  p.Outline(0.045f, kOutline)
      .Polygon({{0.14f, 0.62f}, {0.30f, 0.36f}, {0.56f, 0.28f}, {0.82f, 0.42f}, {0.86f, 0.66f}, {0.60f, 0.80f},
                {0.28f, 0.78f}},
               Shade(c, 0.9f))
      .DetailsFollow()
      .Polygon({{0.32f, 0.42f}, {0.56f, 0.34f}, {0.66f, 0.46f}, {0.42f, 0.56f}}, Shade(c, 1.25f))
      .Circle({0.70f, 0.62f}, 0.05f, Shade(c, 0.7f))
      .Ellipse({0.45f, 0.40f}, {0.06f, 0.03f}, vec4(1, 1, 1, 0.8f));
}

// Three jointed stalks leaning together, a leaf on the tallest.
void Bamboo(IconPainter& p, vec4 c) {
  // Each stalk has two short dark bars across it as joints, centred on the stalk at their height;
  // a stalk that moves must take its bars along. The leaf stands before DetailsFollow because it
  // reaches outside the stalks and belongs to the silhouette.
  p.Outline(0.045f, kOutline)
      .Capsule({0.30f, 0.86f}, {0.40f, 0.20f}, 0.075f, Shade(c, 0.9f))
      .Capsule({0.52f, 0.88f}, {0.52f, 0.12f}, 0.08f, Shade(c, 1.05f))
      .Capsule({0.74f, 0.86f}, {0.64f, 0.28f}, 0.07f, Shade(c, 0.85f))
      .Polygon({{0.54f, 0.24f}, {0.80f, 0.10f}, {0.90f, 0.16f}, {0.62f, 0.30f}}, Shade(c, 1.25f))
      .DetailsFollow()
      .Capsule({0.28f, 0.60f}, {0.40f, 0.61f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.32f, 0.38f}, {0.44f, 0.40f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.45f, 0.68f}, {0.59f, 0.68f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.45f, 0.42f}, {0.59f, 0.42f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.64f, 0.66f}, {0.76f, 0.65f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.62f, 0.46f}, {0.74f, 0.45f}, 0.018f, Shade(c, 0.6f))
      .Capsule({0.49f, 0.20f}, {0.49f, 0.34f}, 0.014f, vec4(1, 1, 1, 0.55f));
}

// The map is built on the first call, so it is ready even for a caller that runs during static
// initialisation. Names match exactly, case included.
const std::map<std::string, std::function<void(IconPainter&, vec4)>>& Pictures() {
  static const std::map<std::string, std::function<void(IconPainter&, vec4)>> pictures = {
      {"log", Log},   {"stone", Stone}, {"plank", Plank},   {"coin", Coin},
      {"cactus", Cactus}, {"ice", Ice}, {"nugget", Nugget}, {"bamboo", Bamboo},
  };
  return pictures;
}

}  // namespace

// The names come out in the map's sorted order, from "bamboo" to "stone", and the list is built
// once.
const std::vector<std::string>& CurrencyIcons::Kinds() {
  static const std::vector<std::string> kinds = [] {
    std::vector<std::string> out;
    for (const auto& [name, draw] : Pictures()) out.push_back(name);
    return out;
  }();
  return kinds;
}

bool CurrencyIcons::Draw(const std::string& kind, glm::vec4 color, IconPainter& painter) {
  auto it = Pictures().find(kind);
  // An unknown kind leaves the painter untouched.
  if (it == Pictures().end()) return false;
  it->second(painter, color);
  return true;
}

void CurrencyIcons::Register(engine::SpriteRegistry& sprites, const std::vector<CurrencySOImpl*>& currencies) {
  for (const CurrencySOImpl* currency : currencies) {
    if (currency == nullptr || currency->icon.empty()) continue;
    if (Pictures().find(currency->icon) == Pictures().end()) {
      // The namespace is spelled out because a plain Log here would find the drawing function
      // above.
      engine::Log::Warning("[CurrencyIcons] Currency " + currency->CurrencyName() + " names the icon '" +
                           currency->icon + "', which does not exist; it keeps its coloured disc");
      continue;
    }
    // Copies, so that the paint function does not depend on the currency object; a colour changed
    // later does not reach it.
    const std::string kind = currency->icon;
    const glm::vec4 color = currency->color;
    auto paint = [kind, color] {
      // A fresh painter per call keeps repeated paintings from piling shapes up. Draw's result can
      // be ignored, as the kind was looked up above.
      IconPainter painter;
      CurrencyIcons::Draw(kind, color, painter);
      return painter.Paint(kPictureSize);
    };
    sprites.RegisterPicture(currency->CurrencyName(), paint);
    sprites.RegisterPicture(currency->CurrencyName() + "_Curved", paint);
  }
}

}  // namespace pellora
