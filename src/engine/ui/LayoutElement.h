// Tells a layout group the size a child prefers on the axes the group controls, or takes the child out of
// the layout altogether.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  // Negative: no preference (0).
  float preferredWidth = -1;
  float preferredHeight = -1;
};

}  // namespace engine
