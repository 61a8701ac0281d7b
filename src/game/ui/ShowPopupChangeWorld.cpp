/*
 * Subscribes to the area's entered event in Awake and opens the world selector from it, if a
 * selector instance exists at that moment.
 */
#include "game/ui/ShowPopupChangeWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/PopupChangeWorld.h"
#include "game/unlock/InteractableArea.h"

namespace pellora {

void ShowPopupChangeWorld::Awake() {
  if (interactableArea == nullptr) interactableArea = GetComponent<InteractableArea>();
  if (interactableArea == nullptr) {
    engine::Log::Error("[ShowPopupChangeWorld] No interactable area on " + name() + "; the selector never opens");
    return;
  }
  // OnDestroy unsubscribes through this Ref, which yields null when the area is gone, instead of
  // through the raw pointer.
  area = interactableArea;
  engine::Ref<ShowPopupChangeWorld> self(this);
  enteredToken = interactableArea->OnAreaEntered.Add([self] {
    ShowPopupChangeWorld* spot = self.Get();
    if (spot == nullptr) return;
    // The flag is read on each entry, so a change after Awake counts.
    if (PopupChangeWorld* popup = PopupChangeWorld::Instance()) popup->Open(spot->enableNextWorld);
  });
}

void ShowPopupChangeWorld::OnDestroy() {
  if (InteractableArea* a = area.Get()) a->OnAreaEntered.Remove(enteredToken);
}

}  // namespace pellora
