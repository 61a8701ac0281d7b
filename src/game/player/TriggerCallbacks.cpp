/*
 * Compares the tag of each collider that enters or leaves and runs the matching callbacks for the
 * player's.
 */
#include "game/player/TriggerCallbacks.h"

#include "engine/physics/Collider.h"

namespace pellora {

void TriggerCallbacks::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) onEnter.Invoke();
}

void TriggerCallbacks::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) onExit.Invoke();
}

}  // namespace pellora
