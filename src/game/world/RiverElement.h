// One segment of a river strip: the weight (0 to 100) of the blend shape that shows its water level.
#pragma once

#include "engine/core/Component.h"

namespace pellora {

class RiverElement : public engine::Component {
 public:
  float BlendShapeWeight() const { return blendShapeWeight; }
  void SetBlendShapeWeight(float weight) { blendShapeWeight = weight; }

 private:
  float blendShapeWeight = 0;
};

}  // namespace pellora
