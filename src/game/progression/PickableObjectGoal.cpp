/*
 * Forwards each drop reported by the slot to Complete, passing the slot's restore flag unchanged,
 * and unsubscribes on destruction if the slot still exists.
 */
#include "game/progression/PickableObjectGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/facilities/PickableObjectSlot.h"

namespace pellora {

void PickableObjectGoal::OnAwake() {
  if (slot == nullptr) {
    engine::Log::Error("[PickableObjectGoal] " + gameObject().name() + " has no slot; it never completes");
    return;
  }
  // Stays unset when slot is null, so OnDestroy then has nothing to remove.
  watched = slot;
  engine::Ref<PickableObjectGoal> self(this);
  token = slot->OnDrop.Add([self](bool isInitializing) {
    if (PickableObjectGoal* goal = self.Get()) goal->Complete(isInitializing);
  });
}

void PickableObjectGoal::OnDestroy() {
  if (PickableObjectSlot* s = watched.Get()) s->OnDrop.Remove(token);
}

}  // namespace pellora
