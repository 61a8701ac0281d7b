// Pays a loaded train out as it crosses the station's segment: one particle after another flies from the
// wagons to the station, and each landing grants its share of the circuit's currency (earn type TRAIN);
// the last one empties the train and grants what rounding left over, so a stop pays exactly
// filled wagons x base amount (more with the income powerup). Once its circuit is complete, the station
// opens its upgrade zone.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/transport/HubElement.h"

namespace pellora {

class BumpAnim;
class CurrencyManager;
class ResourceAnimation;

class HubStation : public HubElement, public engine::di::Injectable {
 public:
  // Authored.
  float powerupMulitplier = 2.0f;
  ResourceAnimation* m_ResourceAnimation = nullptr;  // the flight from a wagon (optional)
  engine::GameObject* m_ZoneUpgrade = nullptr;       // holds the UpgradeStationZone
  BumpAnim* m_BumpAnim = nullptr;

  HubStation() { m_HubType = EHubType::STATION; }

  void Inject(const engine::di::Container& container) override;
  void Awake() override;

  void OnEnter(Train& train) override;
  void OnStay(Train& /*train*/) override {}
  void OnExit(Train& /*train*/) override {}
  void OnFullUnlock(Circuit& circuit) override;

  void ActivatePowerup() { isPowerupActive = true; }
  void DeactivatePowerup() { isPowerupActive = false; }
  bool IsPowerupActive() const { return isPowerupActive; }
  // "ActivatePowerup" and "DeactivatePowerup", for the powerup reactor beside the station in content.
  bool InvokeOperation(const std::string& name) override;
  float TotalEarned() const { return totalEarned; }

  // Every stop's payout, when its last particle lands (the amount granted in that stop).
  static inline engine::Event<HubStation&, Train&, float> OnAnyPayout;
  // Every train that pulls into a station, before its load is paid out.
  static inline engine::Event<HubStation&, Train&> OnAnyTrainArrived;

 private:
  static engine::Sequence Unload(HubStation* self, engine::Ref<Train> train);
  void Land(engine::Ref<Train> train, float value, bool isLast, float totalReward, float fullReward);

  CurrencyManager* currencyManager = nullptr;
  float totalEarned = 0;
  bool isPowerupActive = false;
};

}  // namespace pellora
