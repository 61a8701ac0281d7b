// The flight from a wagon (the focus) to the station's end transform (read every frame).
#pragma once

#include "game/resources/ResourceAnimationFill.h"

namespace pellora {

class ResourceAnimationFillStation : public ResourceAnimationFill {
 public:
  // Authored.
  engine::Transform* m_EndTransform = nullptr;  // this object's transform when not set

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  using ResourceAnimationFill::PopParticles;
};

}  // namespace pellora
