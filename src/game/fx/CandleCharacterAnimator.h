// Puts a candle character's animator in its authored first state: when created it sets the integer
// parameter `firstStateParameterName` to `firstStateValue`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace pellora {

class CandleCharacterAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string firstStateParameterName;
  std::int32_t firstStateValue = 0;

  void Awake() override;

 private:
  int _firstStateHash = 0;
};

}  // namespace pellora
