/*
 * Recognises event zones by a runtime cast; one whose m_Scenario is null weighs 1, like plain
 * zones.
 */
#include "AutoEvents.h"

#include "game/progression/UnlockEventZone.h"

namespace pellora::app {

float AutoEvents::ZoneWeight(const UnlockZone& zone) {
  const auto* eventZone = dynamic_cast<const UnlockEventZone*>(&zone);
  return eventZone != nullptr && eventZone->m_Scenario != nullptr ? EventZoneWeight : 1.0f;
}

}  // namespace pellora::app
