/*
 * Borrows a label from the pool, plays it and hands it back through the callback given to Play, so
 * the caller keeps nothing to clean up.
 */
#include "game/facilities/GainLabel.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/resources/LabelResourceReward.h"
#include "game/resources/PoolManager.h"

namespace pellora {

void ShowGainLabel(const engine::ObjectTemplate* labelTemplate, const engine::Transform* at, int amount,
                   CurrencySOImpl* currency) {
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr || labelTemplate == nullptr || at == nullptr) return;
  engine::GameObject* instance = pools->Spawn(*labelTemplate, at->position(), glm::quat(1, 0, 0, 0));
  if (instance == nullptr) return;
  auto* label = instance->GetComponent<LabelResourceReward>();
  if (label == nullptr) {
    engine::Log::Warning("[GainLabel] the label template " + labelTemplate->name() +
                         " has no LabelResourceReward");
    // The callback that normally returns the label is never set on this path, so the instance goes
    // back here.
    pools->Release(*instance);
    return;
  }
  // The label object may be destroyed before the callback runs, so the callback holds a Ref and
  // asks for the pool afresh.
  engine::Ref<engine::GameObject> labelObject(instance);
  label->Play(amount, currency, [labelObject] {
    if (engine::GameObject* o = labelObject.Get()) {
      if (PoolManager* p = PoolManager::Instance()) p->Release(*o);
    }
  });
}

}  // namespace pellora
