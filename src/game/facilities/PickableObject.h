// Something a quest has the player carry (a lost item to its owner, a part to a machine). It rests in one
// of the slots that share it (PickableObjectSlot) or rides on the character; the slots move it, the
// object only knows whether it is carried and tells everyone when that changes.
#pragma once

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pellora {

class PickableObjectSlot;

class PickableObject : public engine::Component {
 public:
  // Scripted reactions, run before the events.
  engine::BoundCallbacks onPick;
  engine::BoundCallbacks onDrop;

  // When not carried: carried from now on, and the pick reactions run with `slot`.
  void Pick(PickableObjectSlot& slot);
  // When carried: no longer, and the drop reactions run with `slot`.
  void Drop(PickableObjectSlot& slot);
  void InvokeOnPick(PickableObjectSlot& slot);
  void InvokeOnDrop(PickableObjectSlot& slot);

  bool Picked() const { return _picked; }

  engine::Event<PickableObjectSlot&> OnPick;
  engine::Event<PickableObjectSlot&> OnDrop;

 private:
  bool _picked = false;
};

}  // namespace pellora
