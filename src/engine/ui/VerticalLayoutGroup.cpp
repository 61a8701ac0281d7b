#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Rebuild() {
  auto* self = GetComponent<RectTransform>();
  if (self == nullptr) return;
  // Runs every LateUpdate: the rectangle of the group is worked out once (a walk up to its canvas) and
  // each child's from it, and the list keeps its room from frame to frame.
  const Rect area = self->rect();

  std::vector<Item>& items = items_;
  items.clear();
  for (const auto& child : gameObject().children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    const auto* element = child->GetComponent<LayoutElement>();
    if (element != nullptr && !element->enabled()) element = nullptr;
    if (element != nullptr && element->ignoreLayout) continue;
    // On an axis the group controls, a child measures what its layout element prefers (0 without one):
    // its current size is the group's own doing and would feed back into the next pass. Elsewhere it
    // keeps its size (that of its rectangle in this one).
    glm::vec2 size = area.size() * (rect->anchorMax - rect->anchorMin) + rect->sizeDelta();
    if (childControlWidth) size.x = element != nullptr ? std::max(element->preferredWidth, 0.0f) : 0.0f;
    if (childControlHeight) size.y = element != nullptr ? std::max(element->preferredHeight, 0.0f) : 0.0f;
    items.push_back({rect, size});
  }

  float innerWidth = std::max(0.0f, area.width - padding.left - padding.right);
  float innerHeight = std::max(0.0f, area.height - padding.top - padding.bottom);

  float content = 0;
  for (const Item& item : items) content += item.size.y;
  if (!items.empty()) content += spacing * static_cast<float>(items.size() - 1);
  preferredHeight_ = content + padding.top + padding.bottom;

  if (childControlHeight && childForceExpandHeight && !items.empty() && content < innerHeight) {
    float extra = (innerHeight - content) / static_cast<float>(items.size());
    for (Item& item : items) item.size.y += extra;
    content = innerHeight;
  }
  if (childControlWidth && childForceExpandWidth) {
    for (Item& item : items) item.size.x = innerWidth;
  }

  glm::vec2 align = AlignmentFraction(childAlignment);
  // Distance from the top of the parent to the top of the first child.
  float y = padding.top + (innerHeight - content) * (1.0f - align.y);
  for (const Item& item : items) {
    RectTransform& r = *item.rect;
    float x = padding.left + (innerWidth - item.size.x) * align.x;
    // Children are pinned to the parent's upper-left corner; their pivots stay as authored.
    r.SetAnchors({0, 1}, {0, 1});
    r.SetSizeDelta(item.size);
    r.SetAnchoredPosition({x + r.pivot.x * item.size.x, -(y + (1.0f - r.pivot.y) * item.size.y)});
    y += item.size.y + spacing;
  }
}

}  // namespace engine
