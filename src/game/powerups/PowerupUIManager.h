// The powerup bar: a column of slots at the screen's edge, one per kind, each shown while its kind is
// active. The whole bar fades out (0.3 s, untouchable meanwhile) whenever a popup phase is current and
// back in the game phase.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/powerups/IPowerupUIManager.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace pellora {

class FSMManager;
class PowerupUISlot;

class PowerupUIManager : public engine::Component, public engine::di::Injectable, public IPowerupUIManager {
 public:
  static constexpr float FadeDuration = 0.3f;

  // Authored.
  std::vector<PowerupUISlot*> _powerupUISlot;
  std::vector<engine::RectTransform*> _powerupUITarget;  // placeholder i is followed by slot i
  engine::CanvasGroup* _canvasGroup = nullptr;

  void Inject(const engine::di::Container& container) override;

  void ActivatePowerupByType(PowerupType powerupType) override;
  void DeactivatePowerupByType(PowerupType powerupType) override;
  void UpdatePowerupTimerByType(PowerupType powerupType, const std::string& durationFormatted,
                                float rawDuration) override;
  // The first slot of the kind; none (after an error line naming the kind) when there is none.
  PowerupUISlot* GetPowerupSlotByType(PowerupType powerupType);
  void SetVisible(bool visible);
  bool IsVisible() const { return _visible; }
  bool InTransition() const { return _inTransition; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  FSMManager* _fsmManager = nullptr;
  engine::EventToken _phaseToken = 0;
  bool _visible = true;
  bool _inTransition = false;
  double _startTime = 0;
};

}  // namespace pellora
