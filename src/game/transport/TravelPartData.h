// One leg of a traveller's journey, as authored: its kind and what that kind needs (a wait's callbacks
// and duration, the waypoints to walk, the start piece of a path circuit, a zipline, a slingshot). The
// accessors give a field only when the leg is of its kind.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/BoundCallbacks.h"

namespace engine {
class Transform;
}

namespace pellora {

class Slingshot;
class Track;
class Zipline;

struct TravelPartData {
  enum class TravelType : std::int32_t { Wait = 0, Waypoints = 1, Track = 2, Zipline = 3, Slingshot = 4 };

  struct WaitData {
    engine::BoundCallbacks action;  // invoked when the wait begins (never when restoring)
    float duration = 0.0f;          // seconds of game time
  };

  TravelType type = TravelType::Wait;
  WaitData wait;
  std::vector<engine::Transform*> waypoints;
  pellora::Track* track = nullptr;
  pellora::Zipline* zipline = nullptr;
  pellora::Slingshot* slingshot = nullptr;

  TravelType Type() const { return type; }
  const WaitData* Wait() const { return type == TravelType::Wait ? &wait : nullptr; }
  const std::vector<engine::Transform*>* Waypoints() const {
    return type == TravelType::Waypoints ? &waypoints : nullptr;
  }
  pellora::Track* Track() const { return type == TravelType::Track ? track : nullptr; }
  pellora::Zipline* Zipline() const { return type == TravelType::Zipline ? zipline : nullptr; }
  pellora::Slingshot* Slingshot() const { return type == TravelType::Slingshot ? slingshot : nullptr; }

  // "Wait", "Waypoints", "Track", "Zipline", "Slingshot"; "?" for a value of none of them.
  static const char* TypeName(TravelType type);
};

}  // namespace pellora
