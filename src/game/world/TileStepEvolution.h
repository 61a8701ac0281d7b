// The visual steps of a tile that grows (a hub being built up): one step's objects and particles shown at
// a time, once the tile is open. Steps advance through editor-bound callbacks (UpdateStep).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace pellora {

class Tile;

struct TileStepInfo {
  std::vector<engine::GameObject*> Objects;
  std::vector<engine::GameObject*> Particles;  // the objects of the step's particle systems
};

class TileStepEvolution : public engine::Component {
 public:
  void UpdateHubStepVisual();
  // The next step, staying on the last.
  void UpdateStep();
  bool InvokeOperation(const std::string& name) override;
  int CurrentStep() const { return currentStep; }

  // Authored.
  std::vector<TileStepInfo> hubStepInfos;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Tile* parentTile = nullptr;
  engine::EventToken activateToken = 0;
  int currentStep = 0;
};

}  // namespace pellora
