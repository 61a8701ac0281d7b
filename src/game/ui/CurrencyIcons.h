// The pictures of the currencies, painted by the program: a log for wood, a grey stone, a plank, a gold
// coin, a cactus, an ice crystal, a nugget. A currency names its picture with its authored `icon`; the
// labels, prices and the inventory list show it wherever rich text names the currency as a sprite.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/IconPainter.h"

namespace engine {
class SpriteRegistry;
}

namespace pellora {

class CurrencySOImpl;

class CurrencyIcons {
 public:
  // The kinds of picture there are, by the names currencies use.
  static const std::vector<std::string>& Kinds();
  // The shapes of a kind in the currency's colour; false for a kind that does not exist.
  static bool Draw(const std::string& kind, glm::vec4 color, engine::IconPainter& painter);
  // Registers each currency's picture under its name and its "_Curved" name. A currency with no icon,
  // or one that names no picture (logged), keeps the coloured disc with its initial.
  static void Register(engine::SpriteRegistry& sprites, const std::vector<CurrencySOImpl*>& currencies);
};

}  // namespace pellora
