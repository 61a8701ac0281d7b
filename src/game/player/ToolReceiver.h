// Sits on the animated model so that the chopping animation's events reach the tool: "StartChop" starts
// a sweep of the raycaster at the swing moment, "StopChop" does nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace pellora {

class ToolRaycaster;

class ToolReceiver : public engine::Component {
 public:
  ToolRaycaster* toolRaycaster = nullptr;  // authored

  void StartChop();
  void StopChop() {}

  bool InvokeOperation(const std::string& name) override;
};

}  // namespace pellora
