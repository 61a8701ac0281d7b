/*
 * Turns raw pointer presses, moves and releases into calls on handler components. The entry points
 * share one PointerState per pointer id, and a raycast through the sorted canvases finds the
 * object under the pointer. A press captures the targets for up, click and drag, so the later
 * moves and the release go to those targets wherever the pointer is by then. Handlers may press
 * again or destroy objects, so targets are held as Refs that are checked before a call, and the
 * state is settled or looked up again around the calls.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sibling indices from the scene down to the object, the scene's index first: comparing two paths
// compares hierarchy order.
void HierarchyPathInto(const Runtime& runtime, const GameObject& object, std::vector<int>& path) {
  // Built from the object upwards and reversed at the end: the second child of the first root in
  // the first scene collects 1, 0, 0 and becomes 0, 0, 1. The caller's vector is refilled so that
  // its room is reused.
  path.clear();
  const GameObject* node = &object;
  for (; node->parentObject() != nullptr; node = node->parentObject()) {
    const auto& siblings = node->parentObject()->children();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; });
    path.push_back(static_cast<int>(it - siblings.begin()));
  }
  const auto& roots = node->scene().roots();
  auto root = std::find_if(roots.begin(), roots.end(), [&](const auto& c) { return c.get() == node; });
  path.push_back(static_cast<int>(root - roots.begin()));
  const auto& scenes = runtime.scenes();
  auto scene =
      std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &node->scene(); });
  path.push_back(static_cast<int>(scene - scenes.begin()));
  std::reverse(path.begin(), path.end());
}

// The nearest active and enabled component implementing I, from `object` up through its ancestors.
template <class I>
Component* FindHandler(GameObject* object) {
  // A null object, as from a raycast that hit nothing, skips the loop and gives null. A disabled
  // handler is passed over, so an ancestor can take the event in its place.
  for (GameObject* o = object; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) return c.get();
    }
  }
  return nullptr;
}

// Calls `send` with the target's handler when the target still lives and is active and enabled.
template <class I, class Send>
void Deliver(const Ref<Component>& target, Send send) {
  // Checked at the moment of the call, because a handler that ran earlier may have destroyed or
  // disabled the target since it was captured.
  Component* c = target.Get();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  if (auto* handler = dynamic_cast<I*>(c)) send(*handler);
}

// Positive when b points counter-clockwise of a (y up), so the sign tells on which side of an edge
// a point lies.
float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Inside a convex quadrilateral of either winding, edges included; degenerate quads contain nothing.
bool QuadContains(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  // The cross product of the diagonals is twice the signed area: the square (0,0), (1,0), (1,1),
  // (0,1) has diagonals (1,1) and (-1,1), which give 2. Its sign is the winding, which decides the
  // side that counts as outside below.
  float area = Cross(q[2] - q[0], q[3] - q[1]);
  // NaN compares false, so without the finite check a quad with NaN corners could pass the edge
  // tests and count as hit.
  if (!std::isfinite(area) || std::abs(area) < 1e-6f) return false;
  for (int i = 0; i < 4; ++i) {
    float side = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if (area > 0 ? side < 0 : side > 0) return false;
  }
  return true;
}

}  // namespace

UiInput::UiInput(Runtime& runtime) : runtime_(runtime) {}

void UiInput::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice keeps one entry, so it is not sorted and searched twice.
  for (const auto& c : canvases_) {
    if (c.Get() == &canvas) return;
  }
  canvases_.emplace_back(&canvas);
}

void UiInput::RemoveCanvas(Canvas& canvas) {
  // Refs whose canvas is gone are swept out on the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.Get() == nullptr || c.Get() == &canvas; });
}

std::vector<Canvas*> UiInput::CanvasesInDrawOrder() const {
  // Handed out as a copy, since the kept list is rewritten by the next raycast.
  return SortCanvases();
}

const std::vector<Canvas*>& UiInput::SortCanvases() const {
  // Counts the entries in use. Those beyond it are left from a longer list and stay for the room
  // in their paths, so the sort and the copy below must stop at `count`.
  std::size_t count = 0;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.Get();
    // Nested canvases are left out here: RaycastTree reaches them through their root.
    if (c == nullptr || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (count == orderEntries_.size()) orderEntries_.emplace_back();
    OrderEntry& entry = orderEntries_[count++];
    entry.canvas = c;
    HierarchyPathInto(runtime_, c->gameObject(), entry.path);
  }
  std::sort(orderEntries_.begin(), orderEntries_.begin() + static_cast<std::ptrdiff_t>(count),
            [](const OrderEntry& a, const OrderEntry& b) {
              bool aOverlay = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
              bool bOverlay = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
              // True when only b is an overlay, which puts a beneath it: an overlay of order 0
              // still lies above another canvas of order 100.
              if (aOverlay != bOverlay) return bOverlay;
              if (a.canvas->sortingOrder != b.canvas->sortingOrder)
                return a.canvas->sortingOrder < b.canvas->sortingOrder;
              return a.path < b.path;
            });
  order_.clear();
  for (std::size_t i = 0; i < count; ++i) order_.push_back(orderEntries_[i].canvas);
  return order_;
}

GameObject* UiInput::Raycast(glm::vec2 screenPosition) const {
  const std::vector<Canvas*>& order = SortCanvases();
  // The list is bottom first and the first hit wins, so it is walked from its end.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    bool worldSpace = (*it)->renderMode == RenderMode::WorldSpace;
    // Calling an empty std::function throws, so world-space canvases are skipped until a
    // projection is set.
    if (worldSpace && !worldToScreen_) continue;
    if (GameObject* hit = RaycastTree((*it)->gameObject(), screenPosition, true, worldSpace)) return hit;
  }
  return nullptr;
}

GameObject* UiInput::RaycastTree(GameObject& object, glm::vec2 point, bool isCanvasRoot,
                                 bool worldSpace) const {
  if (!object.activeInHierarchy()) return nullptr;
  if (!isCanvasRoot) {
    // A disabled nested canvas hides its subtree.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested != nullptr && !nested->enabled()) {
      return nullptr;
    }
  }
  const auto& children = object.children();
  // Children are tried before the object and the last sibling first, so what lies on top is found
  // first. The object's own rectangle does not gate them: a child reaching outside its parent can
  // still be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (GameObject* hit = RaycastTree(**it, point, false, worldSpace)) return hit;
  }
  return HitsGraphic(object, point, worldSpace) ? &object : nullptr;
}

bool UiInput::HitsGraphic(const GameObject& object, glm::vec2 point, bool worldSpace) const {
  const Graphic* graphic = nullptr;
  // The first enabled raycast target among the components stands for the object; graphics after it
  // are not tested.
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g != nullptr && g->raycastTarget && g->isActiveAndEnabled()) {
      graphic = g;
      break;
    }
  }
  if (graphic == nullptr) return false;
  const RectTransform* rect = graphic->rectTransform();
  if (rect == nullptr) return false;

  bool inside = false;
  // Projected corners need not form an upright rectangle, so they are tested as a quad in screen
  // space. If a corner has no screen point, the graphic counts as not hit.
  if (worldSpace) {
    std::array<glm::vec3, 4> corners = rect->worldCorners();
    std::array<glm::vec2, 4> projected;
    for (int i = 0; i < 4; ++i) {
      std::optional<glm::vec2> p = worldToScreen_(corners[i]);
      if (!p) return false;
      projected[i] = *p;
    }
    inside = QuadContains(projected, point);
  } else {
    Rect r = rect->rect();
    glm::vec2 local;
    // The order matters: `local` holds a point only once ScreenPointToLocalPoint has returned
    // true.
    inside = r.width > 0 && r.height > 0 && rect->ScreenPointToLocalPoint(point, local) && r.Contains(local);
  }
  // The groups are asked last, so only for a point that is inside the graphic.
  return inside && CanvasGroup::AllowsRaycasts(object);
}

PointerEventData UiInput::MakeEvent(int pointerId, const PointerState& state, glm::vec2 delta,
                                    GameObject* hit) const {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = state.position;
  e.delta = delta;
  e.pressPosition = state.pressPosition;
  e.pointerCurrentRaycast = hit;
  // Null when no down or click handler took the press, or when that object is gone by now.
  e.pointerPress = state.pressObject.Get();
  e.dragging = state.dragging;
  return e;
}

void UiInput::PointerDown(glm::vec2 screenPosition, int pointerId) {
  // A press on a pointer still held means its release was lost: finish that press first.
  if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressed) {
    // Without a position this press gets its up and end-drag calls but no click.
    Release(pointerId, it->second, std::nullopt);
  }
  // Must be read before the lookup below, which creates a missing entry. A new pointer has no
  // earlier position to measure from, so its delta is 0.
  bool known = pointers_.count(pointerId) > 0;
  PointerState& state = pointers_[pointerId];
  glm::vec2 delta = known ? screenPosition - state.position : glm::vec2(0, 0);
  state = PointerState{};
  state.position = screenPosition;
  state.pressPosition = screenPosition;
  state.pressed = true;

  GameObject* hit = Raycast(screenPosition);
  Component* down = FindHandler<IPointerDownHandler>(hit);
  Component* click = FindHandler<IPointerClickHandler>(hit);
  state.downTarget = down;
  state.upTarget = FindHandler<IPointerUpHandler>(hit);
  state.clickTarget = click;
  state.dragTarget = FindHandler<IDragHandler>(hit);
  // The object reported as pressed is the down handler's, or the click handler's when nothing
  // takes the down.
  if (down != nullptr) {
    state.pressObject = &down->gameObject();
  } else if (click != nullptr) {
    state.pressObject = &click->gameObject();
  }

  PointerEventData event = MakeEvent(pointerId, state, delta, hit);
  // A copy of the Ref, since the handler may press this pointer again and overwrite `state` during
  // the call.
  Ref<Component> target = state.downTarget;
  Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void UiInput::PointerMove(glm::vec2 screenPosition, int pointerId) {
  bool known = pointers_.count(pointerId) > 0;
  PointerState& state = pointers_[pointerId];
  glm::vec2 delta = known ? screenPosition - state.position : glm::vec2(0, 0);
  // Kept for an unpressed pointer too: the next delta and pointerPosition read it.
  state.position = screenPosition;
  if (!state.pressed || !state.dragTarget) return;

  if (!state.dragging) {
    // Measured from the press, not from the last move: with a threshold of 10, moves to 4, 8 and
    // 12 pixels away begin the drag at the third, whose delta is still only the last 4.
    if (glm::length(screenPosition - state.pressPosition) < dragThreshold) return;
    state.dragging = true;
    PointerEventData begin = MakeEvent(pointerId, state, delta, Raycast(screenPosition));
    Ref<Component> target = state.dragTarget;
    Deliver<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
  }
  // The begin handler may have released or replaced this press.
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.pressed || !it->second.dragging) return;
  // The move that begins a drag also sends its first OnDrag, with the same delta.
  PointerEventData event = MakeEvent(pointerId, it->second, delta, Raycast(screenPosition));
  Ref<Component> target = it->second.dragTarget;
  Deliver<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(event); });
}

void UiInput::PointerUp(glm::vec2 screenPosition, int pointerId) {
  auto it = pointers_.find(pointerId);
  // A release without a press calls no handler and only records the position.
  if (it == pointers_.end() || !it->second.pressed) {
    pointers_[pointerId].position = screenPosition;
    return;
  }
  Release(pointerId, it->second, screenPosition);
}

void UiInput::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.pressed) return;
  Release(pointerId, it->second, std::nullopt);
}

// Ends a press for a release, a cancel or a lost release; no position means no click. Handlers run
// in the order up, click, end drag. A press that became a drag still clicks when it is released
// over its click handler.
void UiInput::Release(int pointerId, PointerState& state, std::optional<glm::vec2> position) {
  glm::vec2 delta{0, 0};
  if (position) {
    delta = *position - state.position;
    state.position = *position;
  }
  // Copy what the handlers need: they may press again with this id, or destroy the targets.
  PointerState released = state;
  // Cleared before the handlers run, so IsPointerDown already says false inside them and a new
  // press made there does not release this one again. The entry itself stays, for its position.
  state.pressed = false;
  state.dragging = false;
  state.downTarget.Reset();
  state.upTarget.Reset();
  state.clickTarget.Reset();
  state.dragTarget.Reset();
  state.pressObject.Reset();

  GameObject* hit = position ? Raycast(*position) : nullptr;
  PointerEventData event = MakeEvent(pointerId, released, delta, hit);
  Deliver<IPointerUpHandler>(released.upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
  if (position && released.clickTarget) {
    // Looked up after the up handler ran: it may have changed what lies under the pointer.
    Component* under = FindHandler<IPointerClickHandler>(Raycast(*position));
    if (under != nullptr && under == released.clickTarget.Get()) {
      Deliver<IPointerClickHandler>(released.clickTarget,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
    }
  }
  if (released.dragging) {
    // Up and click handlers still see `dragging` as true after a drag; the end-drag handler sees
    // false.
    event.dragging = false;
    Deliver<IEndDragHandler>(released.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
  }
}

bool UiInput::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed;
}

std::optional<glm::vec2> UiInput::pointerPosition(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return std::nullopt;
  return it->second.position;
}

}  // namespace engine
