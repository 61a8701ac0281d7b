// A spot on the ground that asks for resources. While the player stands in its interactable area it
// takes small, accelerating portions from the player's currencies, each flying to the zone; when the
// last portion has landed the zone completes. What completion opens is up to the subclasses (tile
// unlock zones). Paid progress is saved per currency by the subclasses.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/resources/FlightCallback.h"
#include "game/save/CurrencyObjective.h"

namespace engine {
class ObjectTemplate;
}

namespace pellora {

class CurrencyManager;
class CurrencySOImpl;
class GameDataManager;
class IHapticManager;
class InteractableArea;
class MapManager;
class ResourceGoalPanel;
class Tile;

struct UnlockZoneInitialization {
  std::int32_t UnlockZoneId = 0;
  const std::vector<CurrencyObjective>* CurrencyObjectives = nullptr;
};

struct UnlockZoneProgression {
  std::int32_t UnlockZoneId = 0;
  CurrencySOImpl* Currency = nullptr;
  float CurrentAmount = 0;
  float TargetAmount = 0;
};

class UnlockZone : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr double TickSeconds = 0.05;

  UnlockZone();

  // Authored: the floating label, taken from the pool.
  const engine::ObjectTemplate* m_ObjectiveLabelTemplate = nullptr;

  void Inject(const engine::di::Container& container) override;

  // Virtual operations in their historical order.
  virtual void Init();
  virtual void Activate(bool isInitializing);
  virtual void Deactivate();
  virtual void OnPreUnlock(bool isInitializing);
  virtual void OnUnlock(bool isInitializing);
  virtual void FetchCurrentResourcesZone();
  virtual void UpdatePosObjective() = 0;
  virtual void SaveCurrentResourcesZone() = 0;
  virtual void PopParticles(CurrencySOImpl* currency, FlightCallback callback) = 0;

  // The base count per objective of the take sequence's tick `step` (0 for the first tick).
  static int BaseCountForStep(int step);

  // Read-only views for the game's bot and traces.
  const std::vector<CurrencyObjective>& CurrencyObjectives() const { return *currencyObjectives; }
  bool IsUnlocked() const { return isUnlocked; }
  bool IsActive() const;
  bool IsTaking() const { return takeSequence.IsRunning(); }
  Tile* ParentTile() const { return parentTile.Get(); }
  std::int32_t ZoneId() const { return zoneId; }
  ResourceGoalPanel* ObjectiveLabel() const { return objectiveLabel.Get(); }
  InteractableArea* Area() const { return interactableArea; }

  engine::Event<const UnlockZoneInitialization&> OnZoneInitialization;
  engine::Event<const UnlockZoneProgression&> OnZoneProgression;
  // The progression of any zone, raised after the zone's own OnZoneProgression.
  static inline engine::Event<UnlockZone&, const UnlockZoneProgression&> OnAnyZoneProgression;
  // Every zone completed in play (not while restoring).
  static inline engine::Event<UnlockZone&> OnAnyZoneUnlocked;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnEnter();
  void OnExit();
  void RefreshLabel();
  // The zone asks for these (shared with the authored unlock data that sets them).
  void SetCurrencyObjectives(std::vector<CurrencyObjective>& objectives) { currencyObjectives = &objectives; }
  std::vector<CurrencyObjective>& Objectives() { return *currencyObjectives; }
  bool AllReached() const;
  bool AllArrived() const;
  void RaiseInitialization();

  // Injected.
  IHapticManager* hapticManager = nullptr;
  CurrencyManager* currencyManager = nullptr;
  MapManager* mapManager = nullptr;
  GameDataManager* gameDataManager = nullptr;

  engine::Ref<ResourceGoalPanel> objectiveLabel;
  InteractableArea* interactableArea = nullptr;
  bool isUnlocked = false;
  bool isInitialized = false;
  engine::Ref<Tile> parentTile;

 private:
  static engine::Sequence TakeResources(UnlockZone* self);
  void OnPortionLanded(std::size_t index, float portion);

  std::vector<CurrencyObjective> ownObjectives;
  std::vector<CurrencyObjective>* currencyObjectives = &ownObjectives;
  engine::SequenceHandle takeSequence;
  engine::EventToken enteredToken = 0;
  engine::EventToken exitedToken = 0;
  std::int32_t zoneId = 0;
};

}  // namespace pellora
