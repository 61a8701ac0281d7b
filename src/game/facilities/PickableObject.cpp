/*
 * Guards the carried flag, so that a repeated Pick() or Drop() raises nothing, and changes it
 * first, so that the reactions already see the new state.
 */
#include "game/facilities/PickableObject.h"

namespace pellora {

void PickableObject::Pick(PickableObjectSlot& slot) {
  if (_picked) return;
  _picked = true;
  InvokeOnPick(slot);
}

void PickableObject::Drop(PickableObjectSlot& slot) {
  if (!_picked) return;
  _picked = false;
  InvokeOnDrop(slot);
}

void PickableObject::InvokeOnPick(PickableObjectSlot& slot) {
  onPick.Invoke();
  OnPick.Invoke(slot);
}

void PickableObject::InvokeOnDrop(PickableObjectSlot& slot) {
  onDrop.Invoke();
  OnDrop.Invoke(slot);
}

}  // namespace pellora
