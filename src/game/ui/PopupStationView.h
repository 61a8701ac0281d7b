// The station popup: opened by a complete circuit's station zone, it shows one row per upgrade (wagons,
// train speed, load speed) with its price and buy button, the circuit's overall completion, and, when the
// player can afford none of some upgrade and a rewarded ad is ready, a free upgrade on one row. It follows
// the player's currencies and the ad's readiness while open; closing it gives the joystick back and
// returns the game to its Game phase.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/transport/IStationPopup.h"
#include "game/ui/View.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace pellora {

class CircuitTrain;
class CurrencyManager;
class FSMManager;
class IGameAdsManager;
class PerkUIElement;

class PopupStationView : public View<PopupStationView>, public engine::di::Injectable, public IStationPopup {
 public:
  // Authored.
  std::vector<PerkUIElement*> perkUIElements;  // WAGONS, TRAIN_SPEED, LOAD_SPEED
  engine::Image* completionGauge = nullptr;  // a filled image
  engine::Button* closeButton = nullptr;
  engine::Animator* animator = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Update() override;

  using View<PopupStationView>::Show;
  void Show(CircuitTrain& circuit, bool animateGauges) override;
  void Refresh();
  void OnQuit();
  void Hide() override;

  // IStationPopup, for the bot: the row's buy button and the close control.
  bool IsOpen() const override { return m_Visible; }
  void Buy(EUpgradeCircuit type) override;
  void Close() override { OnQuit(); }

  CircuitTrain* Circuit() const { return circuit; }
  // The upgrade offered for a rewarded ad, when one is.
  bool FreeOffer(EUpgradeCircuit& type) const;

 protected:
  void OnReleaseSpecific() override;

 private:
  void SetCircuitData(CircuitTrain& target, bool animateGauges);
  void Subscribe();
  void Unsubscribe();

  IGameAdsManager* gameAdsManager = nullptr;
  CurrencyManager* currencyManager = nullptr;
  FSMManager* fsmManager = nullptr;
  CircuitTrain* circuit = nullptr;
  float completionGaugeValue = 0;
  bool subscribed = false;
  engine::EventToken currencyToken = 0;
  engine::EventToken rewardedToken = 0;
  engine::EventToken closeToken = 0;
};

}  // namespace pellora
