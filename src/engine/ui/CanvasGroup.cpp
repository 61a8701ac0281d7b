/*
 * Combines the enabled groups on an object and its ancestors into one alpha or one yes/no answer.
 * The three queries share a single upward walk and differ only in their visitor, which returns
 * false to end it early.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls `visit` on each enabled group from `object` up, until one that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  std::vector<CanvasGroup*> groups;
  for (const GameObject* o = &object; o != nullptr; o = o->parentObject()) {
    groups.clear();
    o->GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Checked only after the inner loop, so other groups on the same object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Nested groups multiply: 0.5 under 0.5 gives 0.25.
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // The first refusal ends the walk, so a permissive group higher up cannot overwrite it.
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.blocksRaycasts;
    return allowed;
  });
  return allowed;
}

}  // namespace engine
