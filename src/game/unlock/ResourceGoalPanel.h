// The floating label of a zone: what each currency still asks for ("<paid>/<target><icon>" per line),
// placed in the world on a world-space canvas, with a bump when resources land on it. Taken from the pool.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pellora {

class BumpAnim;
class CurrencyObjective;
class Tile;

class ResourceGoalPanel : public engine::Component {
 public:
  static constexpr std::size_t TextCapacity = 256;

  // Authored.
  engine::Text* tmpText = nullptr;
  BumpAnim* bumpAnim = nullptr;

  void Awake() override;

  // Remembers the tile, moves the label to `position` and hides its text until it is refreshed.
  void Initialize(Tile* tile, const glm::vec3& position);
  // One line per objective: arrived amount and target, abbreviated, with the currency's icon.
  void RefreshUI(const std::vector<CurrencyObjective>& objectives);
  void RefreshUI(const std::string& text);
  void Nudge();

  Tile* ParentTile() const { return parentTile.Get(); }
  const std::string& Text() const { return stringBuilder; }

 private:
  void SetTextVisible(bool visible);

  std::string stringBuilder;
  engine::Ref<Tile> parentTile;
};

}  // namespace pellora
