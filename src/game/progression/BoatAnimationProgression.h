// Maps the summed progress of an unlock zone group onto an animator's integer state, in `stateCount`
// steps: 0 with nothing paid, `stateCount` once everything is, floor(current × count / target) between.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace pellora {

class UnlockZoneGroup;
struct UnlockZoneGroupProgression;

class BoatAnimationProgression : public engine::Component {
 public:
  // Authored.
  UnlockZoneGroup* unlockZoneGroup = nullptr;
  engine::Animator* animator = nullptr;
  std::string stateParameterName;
  int stateCount = 1;

  void Awake() override;
  void OnDestroy() override;

  static int StateFor(float current, float target, int stateCount);

 private:
  void OnProgress(const UnlockZoneGroupProgression& progression);

  engine::Ref<UnlockZoneGroup> group;
  engine::EventToken initializationToken = 0;
  engine::EventToken progressionToken = 0;
  int stateParameterHash = 0;
};

}  // namespace pellora
