// A train circuit: its follower is a Train that shuttles between the circuit's reservoir and station. It
// enables ads when it is initialised, keeps the hub segments (one per hub type, spanning its piece),
// applies the saved upgrade levels to the train and, once full, opens the station's upgrade zone.
#pragma once

#include <vector>

#include "game/transport/Circuit.h"
#include "game/transport/TrackSpecialData.h"
#include "game/transport/TrackTrainReward.h"
#include "game/transport/UpgradeCircuit.h"

namespace pellora {

class CurrencyManager;
class GameDataManager;
class IGameAdsManager;
class IGameEventManager;
class Train;

class CircuitTrain : public Circuit {
 public:
  void Inject(const engine::di::Container& container) override;

  void Init(Track& firstTrack, bool isInitializing) override;
  void CheckSpecialTracks(Track& track, int countTrackPoints) override;
  void OnUnlockedFullCircuit() override;

  const TrackTrainReward& GetTrackReward() const;
  UpgradeCircuit* GetUpgradeCircuit() const { return m_UpgradeCircuit; }
  const std::vector<TrackSpecialData>& TrackSpecialDatas() const { return m_TrackSpecialDatas; }
  Train* GetTrain() const { return train; }

  // The station popup's buy buttons: buys the upgrade (free after a rewarded ad), applies the level now
  // reached to the train and shows the popup again with animated gauges. Returns whether a level was bought.
  bool Upgrade(EUpgradeCircuit upgradeType, bool free);
  void ImplementUpgradeData(EUpgradeCircuit upgradeType, bool isInitializing);

  // Every circuit becoming full, in play or at load (the bot and the traces listen).
  static inline engine::Event<CircuitTrain&> OnAnyCircuitFull;
  // Every upgrade bought: (circuit, type, new level).
  static inline engine::Event<CircuitTrain&, EUpgradeCircuit, int> OnAnyUpgradeBought;

 protected:
  void AfterSplineBuilt() override;

 private:
  UpgradeCircuit* m_UpgradeCircuit = nullptr;
  std::vector<TrackSpecialData> m_TrackSpecialDatas;
  IGameAdsManager* gameAdsManager = nullptr;
  GameDataManager* gameDataManager = nullptr;
  CurrencyManager* currencyManager = nullptr;
  IGameEventManager* eventManager = nullptr;
  Train* train = nullptr;
};

}  // namespace pellora
