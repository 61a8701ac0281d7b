/*
 * Builds each event's JSON by hand in one reused string and passes it to the event sender. The
 * property names are checked before any text is written, so a rejected event leaves the buffer as
 * it was. All calls share that buffer, so two must not overlap.
 */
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

// An empty stored value counts as none. If 1.0 was stored and the game is now 1.1, this still
// returns 1.0; later calls answer from memory.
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
  // The value is a JSON object written as text into a kept buffer (what the JSON library's compact dump
  // of the same object writes): events come all game long.
  static constexpr const char* kCommon[] = {"app_key", FirstInstallVersion, "total_app_time", "world_id"};
  // Each name is compared with the common ones, then with those before it in the list: "cost",
  // "cost" throws at the second. kCommon has to match the keys written by hand below, or a
  // repeated key would slip through.
  for (std::size_t i = 0; i < keyValuePairs.size(); ++i) {
    const std::string& name = keyValuePairs[i].first;
    bool repeated = false;
    for (const char* common : kCommon) repeated = repeated || name == common;
    for (std::size_t j = 0; j < i && !repeated; ++j) repeated = keyValuePairs[j].first == name;
    if (repeated) throw std::invalid_argument("Key already put: " + name);
  }
  std::string& out = value_;
  // Assigning to the kept string reuses its storage when the text fits.
  out.assign("{\"app_key\":");
  AppendJsonString(out, eventKitConfig_->PrototypeKey);
  out += ",\"";
  out += FirstInstallVersion;
  out += "\":";
  // The first event on a new install also writes the version to the preferences here.
  AppendJsonString(out, GetFirstInstallVersion());
  out += ",\"total_app_time\":";
  AppendJsonFloat(out, protoTimeManager_->TotalAppTime());
  out += ",\"world_id\":";
  AppendJsonInteger(out, mapManager_->GetCurrentWorldID());
  for (const auto& [name, value] : keyValuePairs) {
    out += ',';
    AppendJsonString(out, name);
    out += ':';
    AppendJsonValue(out, value);
  }
  out += '}';
  eventSender_->SendEvent(eventType, out);
}

}  // namespace pellora
