// The one object game systems call to report an analytics event (as IGameEventManager): it puts the
// common properties ("app_key", "first_install_version", "total_app_time", "world_id") before the event's
// own, turns them into a compact JSON object and sends it through the event kit as the event's value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/app/EventKitConfig.h"
#include "game/app/IProtoTimeManager.h"
#include "game/kits/events/IEventSender.h"
#include "game/world/IGameEventManager.h"

namespace pellora {

// What the game event manager reads of the map manager: the world being played. The map manager can
// implement it, or the game scene's composition root adapts it.
class ICurrentWorldIdProvider {
 public:
  virtual ~ICurrentWorldIdProvider() = default;
  virtual std::int32_t GetCurrentWorldID() const = 0;
};

class GameEventManager : public IGameEventManager {
 public:
  static constexpr const char* FirstInstallVersion = "first_install_version";

  // None of them may be null; all must outlive the manager.
  GameEventManager(IProtoTimeManager* protoTimeManager, IEventSender* eventSender,
                   std::shared_ptr<const EventKitConfig> eventKitConfig, ICurrentWorldIdProvider* mapManager);

  // A property repeating a common one (or another of the list) throws std::invalid_argument
  // "Key already put: " + name, and nothing is sent.
  void TrackEvent(const std::string& eventType, const EventProperties& keyValuePairs) override;
  void TrackEvent(const std::string& eventType) { TrackEvent(eventType, {}); }

  // The version that first ran on this install, stored in the preferences on first use.
  const std::string& GetFirstInstallVersion();

  // "3_-2" for the cell x = 3, y = -2.
  static std::string PositionTag(std::int32_t x, std::int32_t y);

 private:
  IProtoTimeManager* protoTimeManager_;
  IEventSender* eventSender_;
  std::shared_ptr<const EventKitConfig> eventKitConfig_;
  ICurrentWorldIdProvider* mapManager_;
  std::optional<std::string> firstInstallVersion_;
  std::string value_;  // the event's value being written, its room kept
};

}  // namespace pellora
