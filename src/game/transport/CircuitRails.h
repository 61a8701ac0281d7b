// Draws the rails and sleepers of the circuit on its object: short track pieces laid end to end along the
// circuit's spline, laid again whenever the circuit grows. The pieces are plain renderers of one mesh, so
// the whole network draws instanced in one call; nothing is allocated between builds.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace pellora {

class Circuit;

class CircuitRails : public engine::Component {
 public:
  // Authored.
  float sleeperSpacing = 1.0f;  // length of one laid piece
  float height = 0.02f;         // above the spline
  glm::vec4 color{1, 1, 1, 1};

  void Start() override;
  void OnDestroy() override;

  // Lays the pieces along the circuit's current spline.
  void Build();
  int PieceCount() const { return static_cast<int>(active); }

 private:
  Circuit* circuit = nullptr;
  engine::EventToken token = 0;
  engine::GameObject* root = nullptr;
  std::vector<engine::GameObject*> pieces;
  std::size_t active = 0;
};

}  // namespace pellora
