// Shows a composite goal's progress on a panel in the world ("2/3" and an icon), nudging it at each step
// made in play and hiding it once the composite is complete (unless told to keep it).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class CompositeGoal;
class ResourceGoalPanel;

class CircuitPanelGoalProxy : public engine::Component {
 public:
  // Authored.
  CompositeGoal* m_CompositeGoal = nullptr;
  ResourceGoalPanel* m_ResourceGoalPanel = nullptr;
  std::string m_IconTag;
  bool m_DisableIconOnGoalComplete = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // "<size=125%>{done}</size>/{total}<sprite name={icon}_Curved>"
  std::string ProgressText() const;

 private:
  void Refresh(bool nudge);

  engine::Ref<CompositeGoal> composite;
  engine::EventToken dependencyToken = 0;
  engine::EventToken completeToken = 0;
};

}  // namespace pellora
