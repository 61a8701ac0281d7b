#include "game/app/GameEventManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/kits/base/Precondition.h"
#include "game/kits/events/Event.h"

namespace pellora {

GameEventManager::GameEventManager(IProtoTimeManager* protoTimeManager, IEventSender* eventSender,
                                   std::shared_ptr<const EventKitConfig> eventKitConfig,
                                   ICurrentWorldIdProvider* mapManager)
    : protoTimeManager_(protoTimeManager),
      eventSender_(eventSender),
      eventKitConfig_(std::move(eventKitConfig)),
      mapManager_(mapManager) {
  Precondition::CheckNotNull("GameEventManager", protoTimeManager, eventSender, eventKitConfig_, mapManager);
}

const std::string& GameEventManager::GetFirstInstallVersion() {
  if (!firstInstallVersion_) {
    std::string version = engine::platform::Preferences::GetString(FirstInstallVersion, "");
    if (version.empty()) {
      version = engine::platform::Application::Version();
      engine::platform::Preferences::SetString(FirstInstallVersion, version);
      engine::platform::Preferences::Save();
    }
    firstInstallVersion_ = std::move(version);
  }
  return *firstInstallVersion_;
}

std::string GameEventManager::PositionTag(std::int32_t x, std::int32_t y) {
  return std::to_string(x) + "_" + std::to_string(y);
}

void GameEventManager::TrackEvent(const std::string& eventType, const EventProperties& keyValuePairs) {
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  properties["app_key"] = eventKitConfig_->PrototypeKey;
  properties[FirstInstallVersion] = GetFirstInstallVersion();
  properties["total_app_time"] = FloatToJson(protoTimeManager_->TotalAppTime());
  properties["world_id"] = mapManager_->GetCurrentWorldID();
  for (const auto& [name, value] : keyValuePairs) {
    if (properties.contains(name)) throw std::invalid_argument("Key already put: " + name);
    properties[name] = std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            return FloatToJson(v);
          } else {
            return nlohmann::ordered_json(v);
          }
        },
        value);
  }
  eventSender_->SendEvent(eventType,
                          properties.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace pellora
