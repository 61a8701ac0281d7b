// Shows the rewards of a resource reaction as floating labels, one after another, when they start to
// fly in play. Labels come from the pool and go back to it when they end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class ObjectTemplate;
class Transform;
}  // namespace engine

namespace pellora {

class GoalReactionResources;

class GoalReactionResourcesVisual : public engine::Component {
 public:
  static constexpr float SecondsBetweenLabels = 0.35f;

  // Authored.
  GoalReactionResources* goalReaction = nullptr;
  engine::Transform* transformApparition = nullptr;  // not read
  const engine::ObjectTemplate* labelResourceReward = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Sequence ShowLabels(GoalReactionResourcesVisual* self);

  engine::Ref<GoalReactionResources> reaction;
  engine::EventToken token = 0;
};

}  // namespace pellora
