// A set of ziplines that stay closed until something in the world opens them all at once (a goal's
// reaction, say): its ziplines and their tooltips listen to OnGroupActivation. Nothing is saved: a
// restored world activates the group again with isInitializing set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pellora {

class ZiplineGroup : public engine::Component {
 public:
  bool ziplinesActivated = false;  // authored: open from the start

  bool IsGroupActivated() const { return ziplinesActivated; }

  // Opens the group once; later calls do nothing.
  void Activate(bool isInitializing);
  // Raises the group's event when `activated` is set.
  void ApplyActivation(bool activated, bool isInitializing);
  // Authoring: the initial value was changed by hand.
  void OnChangedZiplinesActivated();

  // "Activate" (as in play, not restoring); with the flag, as the caller says.
  bool InvokeOperation(const std::string& name) override;
  bool InvokeFlaggedOperation(const std::string& name, bool isInitializing) override;

  engine::Event<bool> OnGroupActivation;
};

}  // namespace pellora
