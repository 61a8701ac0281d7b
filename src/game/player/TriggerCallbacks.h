// Relays the player's physics trigger contacts to callbacks configured on the object: a place that only
// needs a scripted reaction when the character walks in or out. Colliders with other tags are ignored.
#pragma once

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"

namespace pellora {

class TriggerCallbacks : public engine::Component {
 public:
  engine::BoundCallbacks onEnter;
  engine::BoundCallbacks onExit;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace pellora
