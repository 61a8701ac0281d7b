/*
 * Runs the payment of a zone, from the player stepping in to the zone completing. Entering the
 * area starts the TakeResources sequence, which spends small portions and sends each off as a
 * flight; when a flight lands, OnPortionLanded credits it, updates the label and the listeners,
 * and completes the zone after the last one. Each objective therefore has two amounts:
 * currentAmount counts what was taken, delayedAmount what has landed. Activate also restores a
 * zone that was already paid, through the same OnUnlock but without haptics or the unlock event.
 * Subclasses supply the saving, the label position and the flights.
 */
#include "game/unlock/UnlockZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/app/SaveManager.h"
#include "game/resources/PoolManager.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/world/GameDataManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

NullHapticManager nullHapticManager;
// Ids follow construction order within one run, so they suit event matching but not saved data.
// The first zone gets 1, which leaves 0 as the "no zone" default of the event structs.
std::int32_t lastZoneId = 0;

}  // namespace

UnlockZone::UnlockZone() : zoneId(++lastZoneId) {}

void UnlockZone::Inject(const engine::di::Container& container) {
  hapticManager = container.TryResolve<IHapticManager>();
  if (hapticManager == nullptr) hapticManager = &nullHapticManager;
  currencyManager = &container.Resolve<CurrencyManager>();
  mapManager = &container.Resolve<MapManager>();
  gameDataManager = &container.Resolve<GameDataManager>();
}

// The take accelerates by tick: ticks 0 to 19 take up to 1 per objective, 20 to 39 up to 5, and 40
// to 49 up to 20. A long stay thus takes at most 20 + 100 + 200 = 320 per objective in its first
// 50 ticks, which is about 2.5 seconds at TickSeconds.
int UnlockZone::BaseCountForStep(int step) {
  if (step < 20) return 1;
  if (step < 40) return 5;
  if (step < 50) return 20;
  if (step < 55) return 50;
  if (step < 60) return 100;
  if (step < 65) return 200;
  return 100;
}

bool UnlockZone::IsActive() const { return interactableArea != nullptr && interactableArea->IsActive(); }

void UnlockZone::Awake() {
  interactableArea = GetComponent<InteractableArea>();
  if (interactableArea == nullptr) {
    engine::Log::Error("[UnlockZone] '" + gameObject().name() + "' has no InteractableArea: the player cannot pay it.");
    return;
  }
  // The tokens are kept because OnDestroy must remove these handlers: they capture this, and the
  // area could otherwise call into a destroyed zone.
  enteredToken = interactableArea->OnAreaEntered.Add([this] { OnEnter(); });
  exitedToken = interactableArea->OnAreaExited.Add([this] { OnExit(); });
}

void UnlockZone::Start() { Init(); }

void UnlockZone::OnDestroy() {
  Deactivate();
  if (interactableArea != nullptr) {
    interactableArea->OnAreaEntered.Remove(enteredToken);
    interactableArea->OnAreaExited.Remove(exitedToken);
  }
}

// Runs its body once. Activate, Deactivate and OnUnlock call it too, since any of them may come
// before Start; the guard keeps a later Start from clearing isUnlocked again.
void UnlockZone::Init() {
  if (isInitialized) return;
  isUnlocked = false;
  parentTile = gameObject().GetComponentInParent<Tile>();
  isInitialized = true;
}

void UnlockZone::Activate(bool isInitializing) {
  if (!isInitialized) Init();
  if (isUnlocked) return;
  if (interactableArea != nullptr) interactableArea->Activate(isInitializing);
  // Can call OnUnlock(true) and so deactivate the area that was just activated, which is why
  // isUnlocked is tested a second time below.
  FetchCurrentResourcesZone();
  // The saved progress may have completed the zone: an unlocked zone shows no label.
  if (isUnlocked) return;
  // A label still held from an earlier Activate is reused, so repeated activation does not take a
  // second one from the pool.
  if (objectiveLabel.Get() == nullptr && m_ObjectiveLabelTemplate != nullptr) {
    if (PoolManager* pool = SingletonMB<PoolManager>::Instance()) {
      objectiveLabel = pool->Spawn<ResourceGoalPanel>(*m_ObjectiveLabelTemplate, transform().position(),
                                                      transform().rotation());
    }
    if (objectiveLabel.Get() == nullptr) {
      engine::Log::Error("[UnlockZone] No objective label could be taken for '" + gameObject().name() + "'.");
    } else {
      UpdatePosObjective();
    }
  }
  RefreshLabel();
}

void UnlockZone::Deactivate() {
  if (!isInitialized) Init();
  if (interactableArea != nullptr) interactableArea->Deactivate();
  if (ResourceGoalPanel* label = objectiveLabel.Get()) {
    // The reference is cleared before the release, so the zone no longer points at a label that
    // the pool may hand to another user. This also makes a second Deactivate harmless to the pool.
    objectiveLabel.Reset();
    if (PoolManager* pool = SingletonMB<PoolManager>::Instance()) pool->Release(label->gameObject());
  }
}

void UnlockZone::OnPreUnlock(bool /*isInitializing*/) {}

void UnlockZone::OnUnlock(bool isInitializing) {
  if (!isInitialized) Init();
  // Set before anything else, so that portions still in flight are ignored when they land and a
  // later Activate returns early.
  isUnlocked = true;
  takeSequence.Stop();
  Deactivate();
  if (!isInitializing) {
    hapticManager->Play(HapticType::MediumImpact);
    OnAnyZoneUnlocked.Invoke(*this);
  }
}

// Completes the zone silently if its objectives are already met. With the map's DebugForceSpawn
// set and no start found yet, it fills every objective instead and reports each one, so that
// listeners such as groups see full amounts.
void UnlockZone::FetchCurrentResourcesZone() {
  const Map* map = mapManager != nullptr ? mapManager->CurrentMap() : nullptr;
  const bool debugForceSpawn = map != nullptr && map->DebugForceSpawn && !mapManager->HasFindStart;
  if (!debugForceSpawn) {
    if (!AllReached()) return;
    Deactivate();
  } else {
    Deactivate();
    for (CurrencyObjective& objective : Objectives()) {
      objective.currentAmount = objective.amount;
      objective.delayedAmount = objective.amount;
      const UnlockZoneProgression progression{zoneId, objective.currency, objective.delayedAmount, objective.amount};
      OnZoneProgression.Invoke(progression);
      OnAnyZoneProgression.Invoke(*this, progression);
    }
  }
  OnUnlock(true);
}

void UnlockZone::RefreshLabel() {
  ResourceGoalPanel* label = objectiveLabel.Get();
  if (label == nullptr) return;
  // A zone that asks for nothing has no use for a label, so one already taken goes back to the
  // pool.
  if (CurrencyObjectives().empty()) {
    objectiveLabel.Reset();
    if (PoolManager* pool = SingletonMB<PoolManager>::Instance()) pool->Release(label->gameObject());
    return;
  }
  label->RefreshUI(CurrencyObjectives());
}

// Tells whether everything has been taken, though some of it may still be flying. An empty list
// gives true, so a zone asking for nothing counts as reached.
bool UnlockZone::AllReached() const {
  return std::all_of(currencyObjectives->begin(), currencyObjectives->end(),
                     [](const CurrencyObjective& objective) { return objective.IsReached(); });
}

// Tells whether everything has also landed; this, not AllReached, is what completes a zone in
// play.
bool UnlockZone::AllArrived() const {
  return std::all_of(currencyObjectives->begin(), currencyObjectives->end(),
                     [](const CurrencyObjective& objective) { return objective.IsReachDelayed(); });
}

void UnlockZone::RaiseInitialization() {
  OnZoneInitialization.Invoke(UnlockZoneInitialization{zoneId, currencyObjectives});
}

void UnlockZone::OnEnter() {
  // Stopping first keeps two takes from running at once. Each entry starts again at tick 0, so the
  // pace begins slow every time.
  takeSequence.Stop();
  takeSequence = StartSequence(TakeResources(this));
  if (gameDataManager != nullptr) {
    if (const Tile* tile = parentTile.Get()) gameDataManager->SaveLastInteractedTile(*tile);
  }
}

// Only the taking stops. Portions already in flight still land and are credited through
// OnPortionLanded.
void UnlockZone::OnExit() { takeSequence.Stop(); }

engine::Sequence UnlockZone::TakeResources(UnlockZone* self) {
  int baseCount = 1;
  int step = 0;
  if (self->CurrencyObjectives().empty()) {
    self->OnPreUnlock(false);
    self->OnUnlock(false);
    co_return;
  }
  for (;;) {
    std::vector<CurrencyObjective>& objectives = self->Objectives();
    const bool anyCurrencyLeft = std::any_of(objectives.begin(), objectives.end(), [](const CurrencyObjective& o) {
      return o.currency != nullptr && o.currency->Value() > 0;
    });
    // The run ends when nothing is left to ask or every listed currency is empty. If only the
    // currency still needed is empty while another has some left, the loop keeps ticking and
    // resumes paying once that currency is refilled.
    if (self->AllReached() || !anyCurrencyLeft) co_return;

    for (std::size_t i = 0; i < objectives.size(); ++i) {
      CurrencyObjective& objective = objectives[i];
      if (objective.IsReached() || objective.currency == nullptr || objective.currency->Value() <= 0) continue;
      // The smallest of the three limits wins, so a portion neither overpays the objective nor
      // overdraws the currency. With a base count of 5, 3 still asked and 10 owned, the portion is
      // 3.
      const float portion = std::min({std::trunc(static_cast<float>(baseCount)), objective.amount - objective.currentAmount,
                                      objective.currency->Value()});
      // Counted at take-off, so the next tick asks only for what is not yet on its way.
      objective.currentAmount += portion;
      self->currencyManager->SpendCurrency(*objective.currency, portion);
      self->SaveCurrentResourcesZone();
      // The flight runs on the zone's own flight component, so it ends with the zone: the callback may hold
      // the zone itself, and stays small enough to need no allocation.
      const auto index = static_cast<std::uint32_t>(i);
      // The callback carries an index instead of a reference, because SetCurrencyObjectives may
      // switch the list during the flight; OnPortionLanded checks the index against the list of
      // that moment.
      self->PopParticles(objective.currency, [self, index, portion] { self->OnPortionLanded(index, portion); });
    }

    co_await engine::Wait(TickSeconds);
    ++step;
    baseCount = BaseCountForStep(step);
  }
}

void UnlockZone::OnPortionLanded(std::size_t index, float portion) {
  // A zone completed another way (already unlocked) takes no more landings.
  if (isUnlocked || index >= currencyObjectives->size()) return;
  CurrencyObjective& objective = (*currencyObjectives)[index];
  objective.delayedAmount += portion;
  RefreshLabel();
  // Listeners receive the landed amount, not the taken one, so what they show advances together
  // with the label.
  const UnlockZoneProgression progression{zoneId, objective.currency, objective.delayedAmount, objective.amount};
  OnZoneProgression.Invoke(progression);
  OnAnyZoneProgression.Invoke(*this, progression);
  // Once the last portion is taken this holds for each further landing, so OnPreUnlock can run
  // several times before the single OnUnlock.
  if (AllReached()) OnPreUnlock(false);
  if (AllArrived()) {
    // The paid state is saved and forced out before OnUnlock, so it is already stored when the
    // unlock handlers run.
    SaveCurrentResourcesZone();
    if (SaveManager* saveManager = SaveManager::Instance()) saveManager->ForceSave();
    OnUnlock(false);
  } else if (ResourceGoalPanel* label = objectiveLabel.Get()) {
    label->Nudge();
  }
}

}  // namespace pellora
