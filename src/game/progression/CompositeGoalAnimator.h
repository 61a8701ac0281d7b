// Mirrors a composite goal's progress into an animator: an integer parameter set to the number of
// dependencies done (a bridge built plank by plank), after a delay in play and at once while restoring.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
}

namespace pellora {

class CompositeGoal;

class CompositeGoalAnimator : public engine::Component {
 public:
  // Authored.
  CompositeGoal* compositeGoal = nullptr;
  engine::Animator* animator = nullptr;
  std::string stateParameterName;
  float delay = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Sequence SetLater(CompositeGoalAnimator* self, float seconds);
  void SetState();

  engine::Ref<CompositeGoal> composite;
  engine::EventToken token = 0;
  int stateParameterHash = 0;
};

}  // namespace pellora
