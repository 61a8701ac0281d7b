/*
 * Stores both flags and switches the frame objects; selected and enabled are independent, so both
 * looks can show at once.
 */
#include "game/ui/PopupChangeWorldItem.h"

#include "engine/core/GameObject.h"

namespace pellora {

void PopupChangeWorldItem::SetState(bool isSelected, bool isEnabled) {
  selected_ = isSelected;
  enabled_ = isEnabled;
  if (selected != nullptr) selected->SetActive(isSelected);
  if (enabled != nullptr) enabled->SetActive(isEnabled);
  if (disabled != nullptr) disabled->SetActive(!isEnabled);
}

}  // namespace pellora
