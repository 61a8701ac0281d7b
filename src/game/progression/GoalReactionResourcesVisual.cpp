/*
 * Spawns one pooled label per reward when the watched reaction raises OnEndGoalComplete in play.
 * Awake subscribes and keeps the token, ShowLabels runs as a sequence that walks the reaction's
 * reward list, and OnDestroy drops the subscription. The reaction and each label object are held
 * through Ref, since either may be gone when a later step or callback runs.
 */
#include "game/progression/GoalReactionResourcesVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/progression/GoalReactionResources.h"
#include "game/resources/LabelResourceReward.h"
#include "game/resources/PoolManager.h"

namespace pellora {

void GoalReactionResourcesVisual::Awake() {
  if (goalReaction == nullptr) {
    engine::Log::Error("[GoalReactionResourcesVisual] " + gameObject().name() + " shows no reaction");
    return;
  }
  reaction = goalReaction;
  engine::Ref<GoalReactionResourcesVisual> self(this);
  token = goalReaction->OnEndGoalComplete.Add([self](bool isInitializing) {
    GoalReactionResourcesVisual* visual = self.Get();
    if (visual == nullptr || isInitializing) return;
    visual->StartSequence(ShowLabels(visual));
  });
}

void GoalReactionResourcesVisual::OnDestroy() {
  if (GoalReactionResources* r = reaction.Get()) r->OnEndGoalComplete.Remove(token);
}

engine::Sequence GoalReactionResourcesVisual::ShowLabels(GoalReactionResourcesVisual* self) {
  // The reaction is looked up again on each pass, as it may be destroyed during the wait. Three
  // rewards show at about 0, 0.35 and 0.70 seconds, and the sequence ends at about 1.05.
  for (std::size_t i = 0;; ++i) {
    GoalReactionResources* source = self->reaction.Get();
    if (source == nullptr || i >= source->CurrencyRewards().size()) co_return;
    const CurrencyAmount reward = source->CurrencyRewards()[i];
    PoolManager* pools = PoolManager::Instance();
    if (pools != nullptr && self->labelResourceReward != nullptr) {
      engine::GameObject* instance = pools->Spawn(*self->labelResourceReward, self->transform().position(),
                                                  glm::quat(1, 0, 0, 0));
      auto* label = instance != nullptr ? instance->GetComponent<LabelResourceReward>() : nullptr;
      if (label != nullptr) {
        engine::Ref<engine::GameObject> labelObject(instance);
        label->Play(reward.amount, reward.currency, [labelObject] {
          if (engine::GameObject* o = labelObject.Get()) {
            if (PoolManager* p = PoolManager::Instance()) p->Release(*o);
          }
        });
      } else if (instance != nullptr) {
        // Without a label component no end callback will come, so the object goes back to the pool
        // here.
        pools->Release(*instance);
      }
    }
    co_await engine::Wait(SecondsBetweenLabels);
  }
}

}  // namespace pellora
