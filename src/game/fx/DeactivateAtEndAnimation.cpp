#include "game/fx/DeactivateAtEndAnimation.h"

namespace pellora {

void DeactivateAtEndAnimation::Deactivate() {
  // A copy: deactivating an object may run code that edits the list.
  const std::vector<engine::Ref<engine::GameObject>> objects = m_DeactivateObjects;
  for (const auto& ref : objects) {
    if (engine::GameObject* o = ref.Get()) o->SetActive(false);
  }
}

bool DeactivateAtEndAnimation::InvokeOperation(const std::string& name) {
  if (name == "Deactivate") {
    Deactivate();
    return true;
  }
  return false;
}

}  // namespace pellora
