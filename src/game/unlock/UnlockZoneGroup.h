// Sums the progress of several unlock zones, so that one animation (a boat being built, a bridge going
// up) can show what all of them together have been paid. It reports once every zone has told its saved
// state (OnZoneGroupInitialization), then after each landed portion of any of them (OnZoneGroupProgression).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/unlock/UnlockZone.h"

namespace pellora {

struct UnlockZoneGroupProgression {
  float CurrentAmount = 0;
  float TargetAmount = 0;
};

class UnlockZoneGroup : public engine::Component {
 public:
  std::vector<UnlockZone*> unlockZones;  // authored

  void Awake() override;
  void OnDestroy() override;

  // The sum of the last progress recorded for each zone and currency.
  UnlockZoneGroupProgression Sum() const;
  bool IsInitialized() const { return !unlockZones.empty() && unlockZoneIds.size() >= CountedZones(); }

  engine::Event<const UnlockZoneGroupProgression&> OnZoneGroupInitialization;
  engine::Event<const UnlockZoneGroupProgression&> OnZoneGroupProgression;

 private:
  void OnZoneInitialized(const UnlockZoneInitialization& initialization);
  void OnZoneProgressed(const UnlockZoneProgression& progression);
  std::size_t CountedZones() const;

  struct Watch {
    engine::Ref<UnlockZone> zone;
    engine::EventToken initialization = 0;
    engine::EventToken progression = 0;
  };
  std::vector<Watch> watches;
  std::map<std::pair<std::int32_t, const CurrencySOImpl*>, UnlockZoneProgression> progressions;
  std::set<std::int32_t> unlockZoneIds;
};

}  // namespace pellora
