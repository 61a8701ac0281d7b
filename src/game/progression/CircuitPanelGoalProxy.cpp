/*
 * Turns a composite goal's counts into the text of a world panel. Each dependency report redraws
 * the text, and the composite's own completion may deactivate the panel's object. The composite
 * raises the dependency event before it completes, so the final count is written before the panel
 * is hidden.
 */
#include "game/progression/CircuitPanelGoalProxy.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/CompositeGoal.h"
#include "game/unlock/ResourceGoalPanel.h"

namespace pellora {

void CircuitPanelGoalProxy::Awake() {
  if (m_CompositeGoal == nullptr || m_ResourceGoalPanel == nullptr) {
    engine::Log::Error("[CircuitPanelGoalProxy] " + gameObject().name() + " needs a composite goal and a panel");
    return;
  }
  composite = m_CompositeGoal;
  engine::Ref<CircuitPanelGoalProxy> self(this);
  dependencyToken = m_CompositeGoal->OnDependencyGoalComplete.Add([self](IGoal&, bool isInitializing) {
    // A restored dependency updates the text without the nudge.
    if (CircuitPanelGoalProxy* proxy = self.Get()) proxy->Refresh(!isInitializing);
  });
  completeToken = m_CompositeGoal->OnGoalComplete().Add([self](IGoal&, bool) {
    CircuitPanelGoalProxy* proxy = self.Get();
    if (proxy == nullptr || !proxy->m_DisableIconOnGoalComplete || proxy->m_ResourceGoalPanel == nullptr) return;
    proxy->m_ResourceGoalPanel->gameObject().SetActive(false);
  });
}

// Draws the first text, for a composite that has had no report yet. The composite fills its
// pending set in its own OnAwake; read before that, the set is empty and a goal with 3
// dependencies would show 3/3.
void CircuitPanelGoalProxy::Start() {
  if (composite.Get() != nullptr) Refresh(false);
}

void CircuitPanelGoalProxy::OnDestroy() {
  if (CompositeGoal* c = composite.Get()) {
    c->OnDependencyGoalComplete.Remove(dependencyToken);
    c->OnGoalComplete().Remove(completeToken);
  }
}

std::string CircuitPanelGoalProxy::ProgressText() const {
  const CompositeGoal* c = composite.Get();
  if (c == nullptr) return {};
  return fmt::format("<size=125%>{0}</size>/{1}<sprite name={2}_Curved>", c->GoalCompleteCount(), c->GoalCount(),
                     m_IconTag);
}

void CircuitPanelGoalProxy::Refresh(bool nudge) {
  if (m_ResourceGoalPanel == nullptr) return;
  m_ResourceGoalPanel->RefreshUI(ProgressText());
  if (nudge) m_ResourceGoalPanel->Nudge();
}

}  // namespace pellora
