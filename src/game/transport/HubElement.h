// A hub beside a train circuit (a reservoir that loads the wagons, a station that pays their load out).
// The train calls it as it enters, crosses and leaves the hub's segment; the circuit tells it when the
// circuit is complete.
#pragma once

#include "engine/core/Component.h"
#include "game/transport/TransportEnums.h"

namespace pellora {

class Circuit;
class Train;

class HubElement : public engine::Component {
 public:
  EHubType HubType() const { return m_HubType; }

  virtual void OnEnter(Train& train) = 0;
  virtual void OnStay(Train& train) = 0;
  virtual void OnExit(Train& train) = 0;
  virtual void OnFullUnlock(Circuit& circuit) = 0;

 protected:
  EHubType m_HubType = EHubType::STATION;
};

}  // namespace pellora
