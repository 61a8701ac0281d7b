// Switches an interactable area on or off from a scenario (a goal's spot appearing once a bridge stands).
#pragma once

#include "game/progression/ScenarioEvent.h"
#include "game/unlock/InteractableArea.h"

namespace pellora {

class ScenarioActivateInteractableArea : public ScenarioEvent {
 public:
  InteractableArea* m_InteractableArea = nullptr;

  void Play() override {
    if (m_InteractableArea != nullptr) m_InteractableArea->Activate(false);
  }
  void Stop() override { Play(); }
  void End() override {
    if (m_InteractableArea != nullptr) m_InteractableArea->Activate(true);
  }
  const char* StepKind() const override { return "ScenarioActivateInteractableArea"; }
};

class ScenarioDeactivateInteractableArea : public ScenarioEvent {
 public:
  InteractableArea* m_InteractableArea = nullptr;

  void Play() override {
    if (m_InteractableArea != nullptr) m_InteractableArea->Deactivate();
  }
  void Stop() override { Play(); }
  void End() override { Play(); }
  const char* StepKind() const override { return "ScenarioDeactivateInteractableArea"; }
};

}  // namespace pellora
