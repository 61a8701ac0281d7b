/*
 * Shows the upgrades of one circuit and keeps the rows current while it is open. Show stores the
 * circuit, fills the rows and subscribes when the popup was closed; each currency or ad event then
 * goes through Refresh to SetCircuitData, which also picks the free offer. SetCircuitData sets the
 * completion target, and Update moves the gauge towards it. OnQuit is the full way out, with
 * unsubscribing and the phase change, while Hide by itself only hides the view and gives the
 * joystick back.
 */
#include "game/ui/PopupStationView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/FSMManager.h"
#include "game/player/VisualJoystick.h"
#include "game/save/CurrencyManager.h"
#include "game/transport/CircuitTrain.h"
#include "game/ui/PerkUIElement.h"
#include "game/world/IGameAdsManager.h"

namespace pellora {

namespace {
// Index i here belongs to perkUIElements[i], so both must keep the same order. It also decides
// ties in FreeOffer.
constexpr EUpgradeCircuit kRows[] = {EUpgradeCircuit::WAGONS, EUpgradeCircuit::TRAIN_SPEED, EUpgradeCircuit::LOAD_SPEED};
}

void PopupStationView::Inject(const engine::di::Container& container) {
  // TryResolve may find nothing, so every use of these three managers checks for null.
  gameAdsManager = container.TryResolve<IGameAdsManager>();
  currencyManager = container.TryResolve<CurrencyManager>();
  fsmManager = container.TryResolve<FSMManager>();
}

void PopupStationView::Awake() {
  View<PopupStationView>::Awake();
  IStationPopup::Register(this);
  if (closeButton != nullptr) closeToken = closeButton->onClick.Add([this] { OnQuit(); });
}

void PopupStationView::OnReleaseSpecific() {
  // The handlers capture a bare `this`, so they have to be removed before the view goes away.
  Unsubscribe();
  if (closeButton != nullptr) closeButton->onClick.Remove(closeToken);
  IStationPopup::Unregister(this);
}

void PopupStationView::Subscribe() {
  // A second subscription would overwrite the tokens and leave the first handlers impossible to
  // remove.
  if (subscribed) return;
  if (currencyManager != nullptr) currencyToken = currencyManager->OnCurrencyChangedEvent.Add([this] { Refresh(); });
  if (gameAdsManager != nullptr) rewardedToken = gameAdsManager->OnRewardedAvailable.Add([this](bool) { Refresh(); });
  subscribed = true;
}

void PopupStationView::Unsubscribe() {
  if (!subscribed) return;
  if (currencyManager != nullptr) currencyManager->OnCurrencyChangedEvent.Remove(currencyToken);
  if (gameAdsManager != nullptr) gameAdsManager->OnRewardedAvailable.Remove(rewardedToken);
  subscribed = false;
}

void PopupStationView::Show(CircuitTrain& target, bool animateGauges) {
  circuit = &target;
  SetCircuitData(target, animateGauges);
  // Calling Show on an open popup only switches the circuit and refills the rows; the
  // subscriptions stay as they are.
  if (!m_Visible) {
    View<PopupStationView>::Show();
    if (animator != nullptr) animator->SetBool("Open", true);
    Subscribe();
  }
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Deactivate();
}

void PopupStationView::Refresh() {
  if (circuit != nullptr) SetCircuitData(*circuit, true);
}

void PopupStationView::OnQuit() {
  Unsubscribe();
  if (animator != nullptr) animator->SetBool("Open", false);
  Hide();
  if (fsmManager != nullptr) fsmManager->ChangePhase(GamePhase::Game);
}

void PopupStationView::Hide() {
  View<PopupStationView>::Hide();
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Activate();
}

// Writes `type` only when it returns true.
bool PopupStationView::FreeOffer(EUpgradeCircuit& type) const {
  if (circuit == nullptr || gameAdsManager == nullptr || !gameAdsManager->IsRewardedVideoLoaded()) return false;
  const UpgradeCircuit* upgrades = circuit->GetUpgradeCircuit();
  if (upgrades == nullptr || !upgrades->CantAffordAtLeastOne()) return false;
  // The least advanced of the upgrades the player cannot buy; rows in order settle ties.
  const Upgrade* best = nullptr;
  for (EUpgradeCircuit row : kRows) {
    const Upgrade* table = upgrades->Get(row);
    if (table == nullptr || table->IsMaxLevel() || table->CanUpgrade()) continue;
    // The strict comparison keeps the earlier row on a tie. With WAGONS at level 3 and both
    // TRAIN_SPEED and LOAD_SPEED at 2, none of them buyable, TRAIN_SPEED is offered.
    if (best == nullptr || table->CurrentLevel() < best->CurrentLevel()) {
      best = table;
      type = row;
    }
  }
  return best != nullptr;
}

void PopupStationView::SetCircuitData(CircuitTrain& target, bool animateGauges) {
  EUpgradeCircuit freeType{};
  // FreeOffer reads the `circuit` member, not `target`, which is why Show stores the circuit
  // before calling this.
  const bool free = FreeOffer(freeType);
  const UpgradeCircuit* upgrades = target.GetUpgradeCircuit();
  engine::Ref<CircuitTrain> ref(&target);
  for (std::size_t i = 0; i < perkUIElements.size() && i < 3; ++i) {
    PerkUIElement* row = perkUIElements[i];
    const Upgrade* table = upgrades != nullptr ? upgrades->Get(kRows[i]) : nullptr;
    if (row == nullptr || table == nullptr) continue;
    // The row keeps this callback, so it holds the train weakly and a press after the train is
    // gone does nothing.
    row->Set(*table, [ref](EUpgradeCircuit type, bool isFree) {
      if (CircuitTrain* c = ref.Get()) c->Upgrade(type, isFree);
    }, free && freeType == kRows[i], animateGauges);
  }
  // A circuit without upgrades counts as complete and gets a full gauge.
  completionGaugeValue = upgrades != nullptr ? upgrades->Completion() : 1.0f;
  // When animating, the gauge is left for Update to fill.
  if (!animateGauges && completionGauge != nullptr) completionGauge->SetFillAmount(completionGaugeValue);
}

void PopupStationView::Buy(EUpgradeCircuit type) {
  for (PerkUIElement* row : perkUIElements) {
    // Buying goes through the row's own OnBuy, the same object that received the price and free
    // state in SetCircuitData.
    if (row != nullptr && row->UpgradeType() == type) row->OnBuy();
  }
}

void PopupStationView::Update() {
  View<PopupStationView>::Update();
  // The gauge only climbs here, by 0.2 per second: from 0.4 to 0.6 takes one second, and the min
  // stops it exactly on the target.
  if (completionGauge != nullptr && completionGauge->fillAmount() < completionGaugeValue) {
    completionGauge->SetFillAmount(
        std::min(completionGaugeValue, completionGauge->fillAmount() + 0.2f * engine::Time::DeltaTime()));
  }
}

}  // namespace pellora
