// Loads a train's wagons as it crosses the reservoir's segment: the wagons count as filled at once, and
// particles of the circuit's currency fly from the reservoir into each wagon over the stop, filling it up.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/transport/HubElement.h"

namespace pellora {

class ResourceAnimation;

class HubReservoir : public HubElement {
 public:
  ResourceAnimation* m_ResourceAnimation = nullptr;  // the flight into a wagon (authored, optional)

  HubReservoir() { m_HubType = EHubType::RESERVOIR; }

  void OnEnter(Train& train) override;
  void OnStay(Train& /*train*/) override {}
  void OnExit(Train& /*train*/) override {}
  void OnFullUnlock(Circuit& /*circuit*/) override {}

  // Every wagon a reservoir filled: what the traces of the headless runner listen to.
  static inline engine::Event<HubReservoir&, Train&> OnAnyTrainFilled;

 private:
  static engine::Sequence Load(HubReservoir* self, engine::Ref<Train> train);
};

}  // namespace pellora
