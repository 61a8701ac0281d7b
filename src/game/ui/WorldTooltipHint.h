// Plays a world tooltip with a hint, again and again with a pause between plays, while the player is near
// and the hint applies: its tile (if it stands on one) is open; when `m_WhileInactive` is set, that
// object is still inactive (a facility that has not opened yet: the station's upgrade zone before its
// rails are complete); when `m_WhileAreaActive` is set, that area is active (a world's far gate, whose
// circle the end quest activates). The world selector's spots and the stations carry one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace pellora {

class InteractableArea;
class Tile;
class WorldTooltip;

class WorldTooltipHint : public engine::Component {
 public:
  // Authored.
  WorldTooltip* tooltip = nullptr;  // the first one on the object or below it when unset
  std::string m_Text;
  float m_Range = 14;    // horizontal distance from the player's pivot; 0: from anywhere
  float m_Interval = 2;  // seconds between the end of a play and the next
  engine::GameObject* m_WhileInactive = nullptr;
  InteractableArea* m_WhileAreaActive = nullptr;

  void Awake() override;
  void Update() override;

  // Whether the hint applies now (tile open, object still inactive, area active, player in range).
  bool Applies() const;

 private:
  engine::Ref<Tile> tile;
  bool playing = false;
  double nextPlay = 0;
};

}  // namespace pellora
