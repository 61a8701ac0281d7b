// Authored on every track piece of a train circuit: whether the piece is a hub segment (a reservoir or a
// station), which hub it serves and in which travel direction; the first piece also names the circuit's
// upgrades.
#pragma once

#include "game/transport/TransportEnums.h"
#include "game/transport/UpgradeCircuit.h"

namespace pellora {

class HubElement;

struct TrackHubTrainData {
  bool m_EnableSpecialTrack = false;
  EHubType m_SpecialHubType = EHubType::STATION;
  HubElement* m_HubElement = nullptr;
  int m_Direction = 1;
  UpgradeCircuit m_UpgradeCircuit;  // read on the first piece only
};

}  // namespace pellora
