/*
 * Hashes the authored parameter name at Awake, then sets the integer if the animator reference
 * resolves.
 */
#include "game/fx/CandleCharacterAnimator.h"

namespace pellora {

void CandleCharacterAnimator::Awake() {
  _firstStateHash = engine::Animator::StringToHash(firstStateParameterName);
  if (engine::Animator* a = animator.Get()) a->SetInteger(_firstStateHash, firstStateValue);
}

}  // namespace pellora
