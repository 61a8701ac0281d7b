/*
 * Keeps two saved level counters and turns the current one, the visibility and two powerup flags
 * into the state of the tool models. The save file is opened on first need by EnsureLoaded, which
 * the level methods call before they touch a counter. Level changes are written and flushed before
 * listeners hear of them. ApplyTool picks the model, then RefreshToolModifier sets scale and
 * material on whichever model the strength flag selects.
 */
#include "game/player/ToolHolder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/ToolSO.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/world/IGameEventManager.h"

namespace pellora {

// Defined here because the header only declares KeyValueJsonStore, and unique_ptr needs the
// complete type to destroy it.
ToolHolder::ToolHolder() = default;
ToolHolder::~ToolHolder() = default;

void ToolHolder::Inject(const engine::di::Container& container) {
  _eventManager = container.TryResolve<IGameEventManager>();
}

void ToolHolder::Awake() {
  EnsureLoaded();
  ApplyTool(_currentLevel);
}

void ToolHolder::EnsureLoaded() {
  // The open store marks the levels as loaded; reading them again would be wasted work, and
  // callers may ask for a level before Awake has run.
  if (_toolData) return;
  _toolData = std::make_unique<KeyValueJsonStore>(FileName, FileExtension);
  // The pending level is read first because the current one is raised to it: saved levels of
  // pending 3 and current 2 start at 3.
  _pendingLevel = _toolData->GetIntOrDefault(PendingLevelKey, _pendingLevel);
  // An upgrade paid for but not finished when the game closed is complete at the next start.
  _currentLevel = std::max(_toolData->GetIntOrDefault(CurrentLevelKey, 0), _pendingLevel);
}

int ToolHolder::Level() {
  EnsureLoaded();
  return _currentLevel;
}

int ToolHolder::PendingLevel() {
  EnsureLoaded();
  return _pendingLevel;
}

void ToolHolder::ShowTool() {
  _visible = true;
  ApplyTool(_currentLevel);
}

void ToolHolder::HideTool() {
  _visible = false;
  ApplyTool(_currentLevel);
}

void ToolHolder::ApplyTool(int level) {
  const int last = static_cast<int>(toolObjects.size()) - 1;
  // With three models, level 5 shows index 2. With none, last is -1; the inner max keeps the upper
  // bound at 0, since std::clamp needs ordered bounds, and the loop does not run.
  const int clamped = std::clamp(level, 0, std::max(last, 0));
  for (int i = 0; i <= last; ++i) {
    engine::GameObject* model = toolObjects[static_cast<std::size_t>(i)];
    if (model == nullptr) continue;
    const bool active = _visible && i == clamped;
    model->SetActive(active);
    // Set only for a model being shown, so hiding the tool keeps the last one remembered for
    // RefreshToolModifier.
    if (active) _currentTool = model;
  }
  if (_powerupTool != nullptr) _powerupTool->SetActive(_isPowerupStrengthActive);
  RefreshToolModifier();
}

void ToolHolder::RefreshToolModifier() {
  engine::GameObject* shown = _isPowerupStrengthActive ? _powerupTool : _currentTool;
  if (shown == nullptr) return;
  // The scale is set outright, not multiplied, so repeated refreshes cannot make the tool grow
  // further.
  const float scale = _isPowerupSizeActive ? 2.0f : 1.0f;
  shown->transform().SetLocalScale(glm::vec3(scale));
  auto* renderer = shown->GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = shown->GetComponentInChildren<engine::MeshRenderer>(true);
  if (renderer != nullptr) {
    renderer->SetMaterial(_isPowerupStrengthActive ? _toolPowerupMaterial : _toolBaseMaterial);
  }
}

void ToolHolder::IncrementPendingLevel() {
  EnsureLoaded();
  ++_pendingLevel;
  _toolData->SetInt(PendingLevelKey, _pendingLevel);
  _toolData->Flush();
  OnPendingLevelChanged();
}

void ToolHolder::ApplyNextUpgrade() {
  EnsureLoaded();
  ++_currentLevel;
  _toolData->SetInt(CurrentLevelKey, _currentLevel);
  // From current 2 and pending 3 only the current level moves, to 3. From 2 and 2 both become 3,
  // and the pending event is raised as well.
  const bool pendingRaised = _pendingLevel < _currentLevel;
  if (pendingRaised) {
    _pendingLevel = _currentLevel;
    _toolData->SetInt(PendingLevelKey, _pendingLevel);
  }
  _toolData->Flush();
  ApplyTool(_currentLevel);
  if (_eventManager != nullptr) _eventManager->TrackEvent("tool_upgraded", {{"upgrade_level", _currentLevel}});
  // Listeners are called last, when both counters are settled, saved and the model is chosen.
  if (pendingRaised) OnPendingLevelChanged();
  OnLevelChanged();
}

void ToolHolder::ActivatePowerupStrengthUp() {
  _isPowerupStrengthActive = true;
  RefreshToolModifier();
}

void ToolHolder::DeactivatePowerupStrengthUp() {
  _isPowerupStrengthActive = false;
  RefreshToolModifier();
}

void ToolHolder::ActivatePowerupSizeUp() {
  _isPowerupSizeActive = true;
  RefreshToolModifier();
}

void ToolHolder::DeactivatePowerupSizeUp() {
  _isPowerupSizeActive = false;
  RefreshToolModifier();
}

// Maps operation names to methods; an unknown name returns false and changes nothing.
bool ToolHolder::InvokeOperation(const std::string& name) {
  if (name == "ActivatePowerupStrengthUp") ActivatePowerupStrengthUp();
  else if (name == "DeactivatePowerupStrengthUp") DeactivatePowerupStrengthUp();
  else if (name == "ActivatePowerupSizeUp") ActivatePowerupSizeUp();
  else if (name == "DeactivatePowerupSizeUp") DeactivatePowerupSizeUp();
  else if (name == "RefreshToolModifier") RefreshToolModifier();
  else if (name == "ToggleToolFx") ToggleToolFx();
  else if (name == "ShowTool") ShowTool();
  else if (name == "HideTool") HideTool();
  else return false;
  return true;
}

}  // namespace pellora
