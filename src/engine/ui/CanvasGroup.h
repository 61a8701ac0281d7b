// Fades and gates a whole subtree of the interface: its alpha multiplies into every graphic below it, a
// group that is not interactable disables the selectables below it, and a group that does not block
// raycasts lets pointers pass through its subtree. Popups fade and lock themselves with one.
#pragma once

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk up the hierarchy here: groups above this one do not affect its subtree.
  bool ignoreParentGroups = false;

  float alpha() const { return alpha_; }
  // Clamped to [0, 1]; a NaN reads as 0.
  void SetAlpha(float alpha) { alpha_ = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f; }

  // What the groups on `object` and its ancestors make of it; disabled groups have no effect.
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
