// The hint beside a zipline whose group is still closed: once the zipline's tile is open, walking into
// its area shows the missing-tool bubble with the handlebar of the player's tool. When the group
// activates (or while the tile is closed) the area is switched off.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class ObjectTemplate;
}

namespace pellora {

class InteractableArea;
class Tile;
class Zipline;

class ZiplineTooltipSpawner : public engine::Component {
 public:
  // Authored.
  Zipline* zipline = nullptr;
  InteractableArea* interactableArea = nullptr;
  const engine::ObjectTemplate* tooltipTemplate = nullptr;  // a pooled MissingToolBubble
  glm::vec3 tooltipOffset{0, 3, 0};

  void Awake() override;
  void OnDestroy() override;

  bool IsShowing() const { return showing > 0; }

 private:
  void Refresh(bool isInitializing);
  void Show();

  engine::Ref<Tile> parentTile;
  bool groupActivated = false;
  bool tileActivated = false;
  int showing = 0;
  engine::EventToken tileToken = 0;
  engine::EventToken groupToken = 0;
  engine::EventToken enterToken = 0;
};

}  // namespace pellora
