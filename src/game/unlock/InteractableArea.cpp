/*
 * Switches an area on and off together with its marker, and passes the player's entry and exit on
 * to subscribers. Awake settles once which kind of marker is used; Activate obtains the marker on
 * that basis, and Deactivate hides it or gives it back by the same kind. The active flag gates
 * entry and exit, so those calls raise nothing while the area is off.
 */
#include "game/unlock/InteractableArea.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/PoolManager.h"
#include "game/unlock/InteractableVisual.h"
#include "game/world/MappedObject.h"

namespace pellora {

void InteractableArea::Awake() {
  mappedObject = GetComponent<MappedObject>();
  if (mappedObject == nullptr) {
    engine::Log::Error("[InteractableArea] No MappedObject on '" + gameObject().name() +
                       "': entity detection cannot find this area.");
  }
  // A marker placed in the scene wins when both marker fields are set.
  if (interactableVisual != nullptr) {
    visualKind = InteractableAreaVisualKind::ObjectInstance;
  } else if (interactableVisualTemplate != nullptr) {
    visualKind = InteractableAreaVisualKind::TemplateInstance;
  } else {
    visualKind = InteractableAreaVisualKind::None;
  }
}

void InteractableArea::OnDestroy() { Deactivate(); }

void InteractableArea::Activate(bool isInitializing) {
  // The check lets Activate be repeated without registering twice. The radius is passed on
  // registration alone, so a changed triggerRadius takes effect after a Deactivate and a new
  // Activate.
  if (mappedObject != nullptr && !mappedObject->IsRegistered()) mappedObject->RegisterMap(triggerRadius);
  isActive = true;

  if (visualKind != InteractableAreaVisualKind::None) {
    // A marker still held from an earlier activation is reused, so a second Activate spawns no
    // second one, though it places the marker afresh and raises the event again.
    InteractableVisual* visual = currentVisual.Get();
    if (visual == nullptr) {
      if (visualKind == InteractableAreaVisualKind::ObjectInstance) {
        visual = interactableVisual;
      } else if (PoolManager* pool = SingletonMB<PoolManager>::Instance()) {
        visual = pool->Spawn<InteractableVisual>(*interactableVisualTemplate, transform().position(),
                                                 transform().rotation());
      }
      if (visual == nullptr) {
        engine::Log::Error("[InteractableArea] No marker could be shown for '" + gameObject().name() + "'.");
      }
      currentVisual = visual;
    }
    if (visual != nullptr) {
      visual->Init(transform());
      visual->SetVisible(true);
    }
  }
  // Raised with or without a marker: listeners restore their saved state on it.
  OnAreaActivated.Invoke(isInitializing);
}

void InteractableArea::Deactivate() {
  if (mappedObject != nullptr && mappedObject->IsRegistered()) mappedObject->UnregisterMap();
  isActive = false;
  InteractableVisual* visual = currentVisual.Get();
  if (visual == nullptr) return;
  if (visualKind == InteractableAreaVisualKind::TemplateInstance) {
    // Cleared before the release, so that the next Activate asks the pool for a marker instead of
    // reusing one already given back.
    currentVisual.Reset();
    if (PoolManager* pool = SingletonMB<PoolManager>::Instance()) pool->Release(visual->gameObject());
  } else {
    // The reference is kept here, and the next Activate shows the same marker again.
    visual->SetVisible(false);
  }
}

void InteractableArea::OnEnter() {
  if (!isActive) return;
  if (InteractableVisual* visual = currentVisual.Get()) visual->AnimateScaleIn();
  OnAreaEntered.Invoke();
}

void InteractableArea::OnExit() {
  if (!isActive) return;
  if (InteractableVisual* visual = currentVisual.Get()) visual->AnimateScaleOut();
  OnAreaExited.Invoke();
}

// The flag matters to Activate alone; an unknown name changes nothing and answers false.
bool InteractableArea::InvokeFlaggedOperation(const std::string& name, bool flag) {
  if (name == "Activate") {
    Activate(flag);
  } else if (name == "Deactivate") {
    Deactivate();
  } else {
    return false;
  }
  return true;
}

}  // namespace pellora
