// Plays the summed progress of an unlock zone group on an animator: its float parameter (default
// "Time") follows paid / asked, so that a clip scrubbed by it shows the work advancing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace pellora {

class UnlockZoneGroup;
struct UnlockZoneGroupProgression;

class UnlockZoneAnimationProgression : public engine::Component {
 public:
  // Authored.
  UnlockZoneGroup* unlockZoneGroup = nullptr;
  engine::Animator* animator = nullptr;
  std::string timeParameterName = "Time";

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const UnlockZoneGroupProgression& progression);

  engine::EventToken initializationToken = 0;
  engine::EventToken progressionToken = 0;
};

}  // namespace pellora
