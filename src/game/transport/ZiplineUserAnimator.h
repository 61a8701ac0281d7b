// Plays a zipline user's moves on an animator: walking to the cable, hanging from it, idle on landing.
// An empty trigger name leaves that move without an animation.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace pellora {

class ZiplineUser;

class ZiplineUserAnimator : public engine::Component {
 public:
  // Authored.
  ZiplineUser* ziplineUser = nullptr;
  engine::Animator* animator = nullptr;
  std::string triggerIdle;
  std::string triggerWalk;
  std::string triggerZip;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Fire(bool enabled, int hash);

  bool idleEnabled = false;
  bool walkEnabled = false;
  bool zipEnabled = false;
  int idleHash = 0;
  int walkHash = 0;
  int zipHash = 0;
  engine::EventToken tokens[3] = {};
};

}  // namespace pellora
