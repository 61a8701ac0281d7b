/*
 * Shows and hides the powerup bar as a whole and passes per-kind calls on to the matching slot. A
 * phase change calls SetVisible, which records the start time and blocks input; Update then drives
 * the alpha from the elapsed time and restores input at the end if the bar is shown. Awake pairs
 * slots with their placeholders by index and starts a first fade-in.
 */
#include "game/powerups/PowerupUIManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/FSMManager.h"
#include "game/powerups/PowerupUISlot.h"

namespace pellora {

void PowerupUIManager::Inject(const engine::di::Container& container) {
  _fsmManager = container.TryResolve<FSMManager>();
}

void PowerupUIManager::Awake() {
  // The manager is optional: without it no phase change reaches the bar.
  if (_fsmManager != nullptr) {
    _phaseToken = _fsmManager->onGamePhaseChanged.Add(
        [this](GamePhase /*previous*/, GamePhase next) { SetVisible(next == GamePhase::Game); });
  }
  for (std::size_t i = 0; i < _powerupUISlot.size(); ++i) {
    if (_powerupUISlot[i] == nullptr) continue;
    // A slot past the end of the target list gets no placeholder and so has no height to follow.
    _powerupUISlot[i]->Setup(i < _powerupUITarget.size() ? _powerupUITarget[i] : nullptr);
  }
  SetVisible(true);
}

void PowerupUIManager::OnDestroy() {
  if (_fsmManager != nullptr && _phaseToken != 0) _fsmManager->onGamePhaseChanged.Remove(_phaseToken);
  _phaseToken = 0;
}

void PowerupUIManager::SetVisible(bool visible) {
  _startTime = engine::Time::TimeSinceStart();
  _visible = visible;
  _inTransition = true;
  if (_canvasGroup != nullptr) {
    // Input goes off at once in both directions; it comes back when a fade to visible ends.
    _canvasGroup->interactable = false;
    _canvasGroup->blocksRaycasts = false;
  }
}

void PowerupUIManager::Update() {
  if (!_inTransition || _canvasGroup == nullptr) return;
  // At 0.15 s of the 0.3 s, t is 0.5; a fade-out uses 1 - t.
  const double t = (engine::Time::TimeSinceStart() - _startTime) / FadeDuration;
  if (t < 1.0) {
    _canvasGroup->SetAlpha(static_cast<float>(_visible ? t : 1.0 - t));
    return;
  }
  _inTransition = false;
  // Sets the exact end value, as the last frame before it may have stopped at, say, 0.97.
  _canvasGroup->SetAlpha(_visible ? 1.0f : 0.0f);
  _canvasGroup->interactable = _visible;
  _canvasGroup->blocksRaycasts = _visible;
}

PowerupUISlot* PowerupUIManager::GetPowerupSlotByType(PowerupType powerupType) {
  for (PowerupUISlot* slot : _powerupUISlot) {
    if (slot != nullptr && slot->Type() == powerupType) return slot;
  }
  engine::Log::Error(std::string("No PowerupUISlot found for the type => ") + PowerupTypeName(powerupType));
  return nullptr;
}

void PowerupUIManager::ActivatePowerupByType(PowerupType powerupType) {
  // A kind without a slot is logged by the lookup and then ignored.
  if (PowerupUISlot* slot = GetPowerupSlotByType(powerupType)) slot->Show();
}

void PowerupUIManager::DeactivatePowerupByType(PowerupType powerupType) {
  if (PowerupUISlot* slot = GetPowerupSlotByType(powerupType)) slot->Hide();
}

void PowerupUIManager::UpdatePowerupTimerByType(PowerupType powerupType, const std::string& durationFormatted,
                                                float rawDuration) {
  if (PowerupUISlot* slot = GetPowerupSlotByType(powerupType)) slot->UpdatePowerupTimer(rawDuration, durationFormatted);
}

}  // namespace pellora
