// The authored upgrades of one train circuit: what it carries and pays, and its three upgrade tables. The
// tables hold the circuit's current levels, so no two circuits may share one asset.
#pragma once

#include "engine/content/DataAsset.h"
#include "game/transport/TrackTrainReward.h"
#include "game/transport/Upgrade.h"

namespace pellora {

class StationUpgradesSO : public engine::DataAsset {
 public:
  StationUpgradesSO() {
    m_UpgradeWagons.m_UpgradeType = EUpgradeCircuit::WAGONS;
    m_UpgradeTrainSpeed.m_UpgradeType = EUpgradeCircuit::TRAIN_SPEED;
    m_UpgradeLoadSpeed.m_UpgradeType = EUpgradeCircuit::LOAD_SPEED;
  }

  TrackTrainReward m_TrackTrainReward;
  Upgrade m_UpgradeWagons;
  Upgrade m_UpgradeTrainSpeed;
  Upgrade m_UpgradeLoadSpeed;
};

}  // namespace pellora
