/*
 * Keeps a step index and makes the active objects match it at Awake, when the parent tile opens,
 * and whenever UpdateStep runs, directly or by name.
 */
#include "game/world/TileStepEvolution.h"

#include <algorithm>

#include "game/world/Tile.h"

namespace pellora {

void TileStepEvolution::Awake() {
  parentTile = gameObject().GetComponentInParent<Tile>();
  if (parentTile != nullptr)
    activateToken = parentTile->OnActivate.Add([this](bool) { UpdateHubStepVisual(); });
  UpdateHubStepVisual();
}

void TileStepEvolution::OnDestroy() {
  if (parentTile != nullptr) parentTile->OnActivate.Remove(activateToken);
}

void TileStepEvolution::UpdateHubStepVisual() {
  // A step taken while the tile is closed still counts; its objects appear at the refresh on
  // opening. Without a parent tile nothing holds the visuals back.
  if (parentTile != nullptr && !parentTile->IsUnlocked()) return;
  for (std::size_t i = 0; i < hubStepInfos.size(); ++i) {
    const bool on = static_cast<int>(i) == currentStep;
    for (engine::GameObject* object : hubStepInfos[i].Objects) {
      if (object != nullptr) object->SetActive(on);
    }
    for (engine::GameObject* particles : hubStepInfos[i].Particles) {
      if (particles != nullptr) particles->SetActive(on);
    }
  }
}

void TileStepEvolution::UpdateStep() {
  // With three steps the index goes 0, 1, 2 and then stays at 2. An empty list gives -1, raised to
  // 0.
  currentStep = std::min(currentStep + 1, std::max(0, static_cast<int>(hubStepInfos.size()) - 1));
  UpdateHubStepVisual();
}

bool TileStepEvolution::InvokeOperation(const std::string& name) {
  if (name == "UpdateStep") {
    UpdateStep();
    return true;
  }
  return false;
}

}  // namespace pellora
