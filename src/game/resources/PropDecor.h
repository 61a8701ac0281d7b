// Tile dressing placed among the resources: when created it shows, three times in four, one of its props
// chosen at random, unless it stands under a track piece.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pellora {

class PropDecor : public engine::Component {
 public:
  static constexpr float ShowChance = 0.75f;

  // Authored.
  std::vector<engine::GameObject*> m_Props;

  // Whether the object or one of its ancestors carries a track piece.
  static bool IsUnderTrack(const engine::GameObject& object);

 protected:
  void Awake() override;
};

}  // namespace pellora
