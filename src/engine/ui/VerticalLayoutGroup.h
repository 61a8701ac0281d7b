// Stacks the active children of its rectangle from the top down, with padding around them and spacing
// between them, and aligns the stack as `childAlignment` says. On an axis it controls it also sets the
// children's sizes: to their LayoutElement's preferred size (0 without one), widths to the inner width with
// force expand, spare height shared out equally with force expand. The layout is applied every LateUpdate
// and at once by `Rebuild()` (after changing children, before reading their rectangles).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Only with the matching control flag: a child that is not sized by the group keeps its size.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void Rebuild();
  // Height the children need, padding and spacing included, as of the last rebuild.
  float preferredHeight() const { return preferredHeight_; }

  void OnEnable() override { Rebuild(); }
  void LateUpdate() override { Rebuild(); }

 private:
  struct Item {
    RectTransform* rect;
    glm::vec2 size;
  };
  float preferredHeight_ = 0;
  std::vector<Item> items_;
};

}  // namespace engine
