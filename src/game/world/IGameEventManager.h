// The road of the game's analytics events, as the world and the systems on it see it: one event type
// with its own ordered properties. GameEventManager implements it (adding the common properties and
// sending through the event kit); NullGameEventManager drops every event, for tests of the world alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pellora {

using EventPropertyValue = std::variant<std::string, std::int32_t, float, bool>;
using EventProperties = std::vector<std::pair<std::string, EventPropertyValue>>;

class IGameEventManager {
 public:
  virtual ~IGameEventManager() = default;
  virtual void TrackEvent(const std::string& eventType, const EventProperties& keyValuePairs) = 0;
};

}  // namespace pellora
