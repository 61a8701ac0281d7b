// Routes pointers (touches, the mouse) to the interface: the per-runtime system the platform layer feeds
// with presses, moves and releases in screen pixels (origin lower left, y up), one id per finger (the
// mouse is pointer 0).
// The target of a pointer is the topmost raycast target under it: canvases by sorting order (screen-space
// above world-space; ties by hierarchy order, later on top), then within a canvas later siblings above
// earlier ones and children above their parent. That target blocks whatever lies beneath even when it
// handles nothing; each event goes to the nearest handler of its kind on the target or its ancestors.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Runtime;
class Canvas;
class Component;
class GameObject;

class UiInput {
 public:
  explicit UiInput(Runtime& runtime);
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  // Pixels the pointer must travel from its press before a drag begins.
  float dragThreshold = 10.0f;

  // World-space canvases take pointers only once the camera's projection is known: a world point to its
  // screen point, or none when it is behind the camera.
  using WorldToScreen = std::function<std::optional<glm::vec2>(const glm::vec3&)>;
  void SetWorldToScreen(WorldToScreen worldToScreen) { worldToScreen_ = std::move(worldToScreen); }

  void PointerDown(glm::vec2 screenPosition, int pointerId = 0);
  void PointerMove(glm::vec2 screenPosition, int pointerId = 0);
  // Up goes to the handler that took the press; a click follows when released over the same handler.
  void PointerUp(glm::vec2 screenPosition, int pointerId = 0);
  // A touch the platform took away (the app paused): released without a click.
  void PointerCancel(int pointerId = 0);

  bool IsPointerDown(int pointerId = 0) const;
  // The last position reported for the pointer, if any.
  std::optional<glm::vec2> pointerPosition(int pointerId = 0) const;

  // The topmost raycast target under the point, or none.
  GameObject* Raycast(glm::vec2 screenPosition) const;
  bool IsPointerOverUi(glm::vec2 screenPosition) const { return Raycast(screenPosition) != nullptr; }

  // Enabled root canvases, bottom first: the order to draw them in.
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  // The same order in kept lists (their room reused), for the raycast of every touch.
  const std::vector<Canvas*>& SortCanvases() const;
  struct OrderEntry {
    Canvas* canvas = nullptr;
    std::vector<int> path;
  };
  mutable std::vector<OrderEntry> orderEntries_;
  mutable std::vector<Canvas*> order_;
  struct PointerState {
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    bool pressed = false;
    bool dragging = false;
    Ref<Component> downTarget;
    Ref<Component> upTarget;
    Ref<Component> clickTarget;
    Ref<Component> dragTarget;
    Ref<GameObject> pressObject;
  };

  GameObject* RaycastTree(GameObject& object, glm::vec2 point, bool isCanvasRoot, bool worldSpace) const;
  bool HitsGraphic(const GameObject& object, glm::vec2 point, bool worldSpace) const;
  PointerEventData MakeEvent(int pointerId, const PointerState& state, glm::vec2 delta,
                             GameObject* hit) const;
  void Release(int pointerId, PointerState& state, std::optional<glm::vec2> position);

  Runtime& runtime_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, PointerState> pointers_;
  WorldToScreen worldToScreen_;
};

}  // namespace engine
