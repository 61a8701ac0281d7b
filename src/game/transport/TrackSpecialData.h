// One hub segment of a train circuit: its hub type and hub, the spline points and percents it spans, and
// the travel direction in which it counts. A circuit holds at most one per hub type.
#pragma once

#include <glm/vec2.hpp>

#include "game/transport/TransportEnums.h"

namespace pellora {

class HubElement;

struct TrackSpecialData {
  EHubType m_SpecialTrackType = EHubType::STATION;
  glm::vec2 m_PercentageLimits{0.0f};
  glm::ivec2 m_PointIDs{0};
  int m_Direction = 1;
  HubElement* m_HubElement = nullptr;
};

}  // namespace pellora
