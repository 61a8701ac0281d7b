/*
 * Subscribes to its traveller's completion event and passes the initialising flag on to Complete,
 * so a restored journey's end counts as restored.
 */
#include "game/progression/TravelEndGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/transport/Traveller.h"

namespace pellora {

void TravelEndGoal::OnAwake() {
  if (traveller == nullptr) {
    engine::Log::Error("[TravelEndGoal] " + gameObject().name() + " has no traveller; it never completes");
    return;
  }
  watched = traveller;
  engine::Ref<TravelEndGoal> self(this);
  token = traveller->OnTravelComplete.Add([self](bool isInitializing) {
    if (TravelEndGoal* goal = self.Get()) goal->Complete(isInitializing);
  });
}

// The Ref yields null if the traveller was destroyed first.
void TravelEndGoal::OnDestroy() {
  if (Traveller* t = watched.Get()) t->OnTravelComplete.Remove(token);
}

}  // namespace pellora
