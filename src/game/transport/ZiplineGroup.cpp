/*
 * Holds a one-way open flag and announces its opening to the listening ziplines, by direct call or
 * by the operation name "Activate".
 */
#include "game/transport/ZiplineGroup.h"

namespace pellora {

void ZiplineGroup::Activate(bool isInitializing) {
  if (ziplinesActivated) return;
  // Set before the event, so that listeners already read the group as open and a nested Activate
  // does nothing.
  ziplinesActivated = true;
  ApplyActivation(true, isInitializing);
}

void ZiplineGroup::ApplyActivation(bool activated, bool isInitializing) {
  if (activated) OnGroupActivation.Invoke(isInitializing);
}

void ZiplineGroup::OnChangedZiplinesActivated() {
  if (ziplinesActivated) ApplyActivation(true, false);
}

bool ZiplineGroup::InvokeOperation(const std::string& name) {
  return InvokeFlaggedOperation(name, false);
}

bool ZiplineGroup::InvokeFlaggedOperation(const std::string& name, bool isInitializing) {
  if (name != "Activate") return false;
  Activate(isInitializing);
  return true;
}

}  // namespace pellora
