// Switches objects off when a clip ends: the clip's last animation event calls "Deactivate".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pellora {

class DeactivateAtEndAnimation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_DeactivateObjects;

  // Deactivates every entry that is set and still exists.
  void Deactivate();

  bool InvokeOperation(const std::string& name) override;
};

}  // namespace pellora
