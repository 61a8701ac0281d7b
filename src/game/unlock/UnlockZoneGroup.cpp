/*
 * Combines the reports of several zones into one total. Awake subscribes to every listed zone;
 * each report replaces the entry stored for its zone and currency, and Sum adds up the entries.
 * The group announces itself when the last distinct zone has reported, and after that every
 * progression raises a fresh total.
 */
#include "game/unlock/UnlockZoneGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pellora {

void UnlockZoneGroup::Awake() {
  for (UnlockZone* zone : unlockZones) {
    if (zone == nullptr) {
      engine::Log::Error("[UnlockZoneGroup] '" + gameObject().name() +
                         "' lists a zone that does not exist; the "
                         "others are summed.");
      continue;
    }
    Watch watch;
    watch.zone = zone;
    watch.initialization = zone->OnZoneInitialization.Add(
        [this](const UnlockZoneInitialization& initialization) { OnZoneInitialized(initialization); });
    watch.progression = zone->OnZoneProgression.Add(
        [this](const UnlockZoneProgression& progression) { OnZoneProgressed(progression); });
    watches.push_back(watch);
  }
}

void UnlockZoneGroup::OnDestroy() {
  for (Watch& watch : watches) {
    // A zone may be destroyed before the group, so it is reached through its Ref and skipped when
    // gone.
    if (UnlockZone* zone = watch.zone.Get()) {
      zone->OnZoneInitialization.Remove(watch.initialization);
      zone->OnZoneProgression.Remove(watch.progression);
    }
  }
  watches.clear();
}

// Counts distinct zones, because unlockZoneIds holds each id once. For the list A, A, B the result
// is 2; comparing with the list size of 3 would never complete the group.
std::size_t UnlockZoneGroup::CountedZones() const {
  std::set<const UnlockZone*> distinct;
  for (const UnlockZone* zone : unlockZones) {
    if (zone != nullptr) distinct.insert(zone);
  }
  return distinct.size();
}

UnlockZoneGroupProgression UnlockZoneGroup::Sum() const {
  UnlockZoneGroupProgression sum;
  for (const auto& [key, progression] : progressions) {
    sum.CurrentAmount += progression.CurrentAmount;
    sum.TargetAmount += progression.TargetAmount;
  }
  return sum;
}

void UnlockZoneGroup::OnZoneInitialized(const UnlockZoneInitialization& initialization) {
  if (initialization.CurrencyObjectives != nullptr) {
    for (const CurrencyObjective& objective : *initialization.CurrencyObjectives) {
      // Amounts are cumulative, so a new report overwrites the old entry instead of being added. A
      // zone listed twice is therefore not summed twice.
      progressions[{initialization.UnlockZoneId, objective.currency}] = UnlockZoneProgression{
          initialization.UnlockZoneId, objective.currency, objective.currentAmount, objective.amount};
    }
  }
  // Read before the insert, so that only the report which completes the set raises the event: with
  // three zones, the first two reports stay silent and the third one raises it.
  const bool wasComplete = unlockZoneIds.size() >= CountedZones();
  unlockZoneIds.insert(initialization.UnlockZoneId);
  // Raised when the last zone reports (a zone reporting again afterwards refreshes the sum only).
  if (!wasComplete && unlockZoneIds.size() >= CountedZones()) OnZoneGroupInitialization.Invoke(Sum());
}

void UnlockZoneGroup::OnZoneProgressed(const UnlockZoneProgression& progression) {
  progressions[{progression.UnlockZoneId, progression.Currency}] = progression;
  OnZoneGroupProgression.Invoke(Sum());
}

}  // namespace pellora
