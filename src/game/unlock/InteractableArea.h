// A spot of the map that reacts when the player walks into it (unlock zones, goal areas, ziplines ...).
// While active it is registered with entity detection at its radius and shows its marker, which swells
// while the player stands in it. Owners subscribe to its events; the area knows nothing of what they do.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/world/IInteractible.h"

namespace engine {
class ObjectTemplate;
}

namespace pellora {

class InteractableVisual;
class MappedObject;

class InteractableArea : public engine::Component, public IInteractible {
 public:
  enum class InteractableAreaVisualKind : std::int32_t { None = 0, ObjectInstance = 1, TemplateInstance = 2 };

  // Authored.
  float triggerRadius = 1.2f;
  InteractableVisual* interactableVisual = nullptr;                   // a marker placed in the scene
  const engine::ObjectTemplate* interactableVisualTemplate = nullptr;  // or one taken from the pool

  void Awake() override;
  void OnDestroy() override;

  // Registers with entity detection and shows the marker; raises OnAreaActivated(isInitializing).
  void Activate(bool isInitializing);
  // Unregisters; a pooled marker goes back to the pool, an authored one is hidden.
  void Deactivate();

  // Entity detection: the player came within the radius, or left it. Ignored while inactive.
  void OnEnter() override;
  void OnExit() override;

  // "Activate" (with the caller's flag) and "Deactivate", for callbacks bound in content.
  bool InvokeOperation(const std::string& name) override { return InvokeFlaggedOperation(name, false); }
  bool InvokeFlaggedOperation(const std::string& name, bool flag) override;

  bool IsActive() const { return isActive; }
  InteractableAreaVisualKind VisualKind() const { return visualKind; }
  InteractableVisual* CurrentVisual() const { return currentVisual.Get(); }

  engine::Event<bool> OnAreaActivated;
  engine::Event<> OnAreaEntered;
  engine::Event<> OnAreaExited;

 private:
  MappedObject* mappedObject = nullptr;
  engine::Ref<InteractableVisual> currentVisual;
  InteractableAreaVisualKind visualKind = InteractableAreaVisualKind::None;
  bool isActive = false;
};

}  // namespace pellora
