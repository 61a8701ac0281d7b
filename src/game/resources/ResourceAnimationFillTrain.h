// The flight from the reservoir's start transform to a wagon (the focus), chasing it as it moves.
#pragma once

#include "game/resources/ResourceAnimationFill.h"

namespace pellora {

class ResourceAnimationFillTrain : public ResourceAnimationFill {
 public:
  // Authored.
  engine::Transform* m_StartTransform = nullptr;  // this object's transform when not set

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  using ResourceAnimationFill::PopParticles;
};

}  // namespace pellora
