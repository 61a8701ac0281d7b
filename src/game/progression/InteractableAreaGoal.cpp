/*
 * Turns an area's activation and entry events into goal completion. Entry completes the goal once
 * in play and saves the flag; activation repeats the completion for an area already done. OnAwake
 * subscribes to both events and OnDestroy removes both.
 */
#include "game/progression/InteractableAreaGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/unlock/InteractableArea.h"

namespace pellora {

void InteractableAreaGoal::OnAwake() {
  if (interactableArea == nullptr) {
    engine::Log::Error("[InteractableAreaGoal] " + gameObject().name() + " has no area; it never completes");
    return;
  }
  area = interactableArea;
  engine::Ref<InteractableAreaGoal> self(this);
  activatedToken = interactableArea->OnAreaActivated.Add([self](bool isInitializing) {
    if (InteractableAreaGoal* goal = self.Get()) goal->OnAreaActivated(isInitializing);
  });
  enteredToken = interactableArea->OnAreaEntered.Add([self] {
    if (InteractableAreaGoal* goal = self.Get()) goal->OnAreaEntered();
  });
}

void InteractableAreaGoal::OnDestroy() {
  if (InteractableArea* a = area.Get()) {
    a->OnAreaActivated.Remove(activatedToken);
    a->OnAreaEntered.Remove(enteredToken);
  }
}

void InteractableAreaGoal::OnAreaActivated(bool isInitializing) {
  // The saved flag is read only while the member is still false; once true, the result is kept and
  // the store is not asked again.
  hasBeenCompleted = hasBeenCompleted || ReadTileFlag(KeySuffix);
  if (!hasBeenCompleted) return;
  if (InteractableArea* a = area.Get()) a->Deactivate();
  Complete(isInitializing);
}

void InteractableAreaGoal::OnAreaEntered() {
  if (hasBeenCompleted) return;
  // Set before Deactivate and Complete run, so an entry raised from inside them is ignored.
  hasBeenCompleted = true;
  SaveTileFlag(KeySuffix);
  if (InteractableArea* a = area.Get()) a->Deactivate();
  Complete(false);
}

}  // namespace pellora
