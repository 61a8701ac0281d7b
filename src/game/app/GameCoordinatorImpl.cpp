/*
 * Runs the launch sequence and the level operations on top of the event kit, the two SDKs, the
 * play clock and the session. Init comes before any level operation, because it initialises the
 * event sender they report through. Each level operation changes the lifecycle first, then the
 * clock, and the start and end events read their times from that clock. The callbacks registered
 * by Init meet in TryToSetAdvertiserTrackingEnabled, where the later one does the work.
 */
#include "game/app/GameCoordinatorImpl.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "game/app/Logger.h"
#include "game/kits/base/Precondition.h"
#include "game/kits/events/AppTrackingTransparency.h"
#include "game/kits/events/Event.h"

namespace pellora {
namespace {

using Json = nlohmann::ordered_json;
using engine::platform::ProgressionStatus;

// The project key identifies the game to the backend and is sent with every event, but it is still a key:
// the log lines show that it was there, not its value.
constexpr const char* kRedactedKey = "<redacted>";

// Called from the constructor's initialiser list, because session_ is built there by reading
// through config_. A check in the constructor body would come after a null configuration had
// already been dereferenced.
std::shared_ptr<const EventKitConfig> CheckedConfig(IProtoTimeManager* protoTimeManager,
                                                    IEventSender* eventSender,
                                                    std::shared_ptr<const EventKitConfig> config) {
  Precondition::CheckNotNull("GameCoordinatorImpl", protoTimeManager, eventSender, config);
  return config;
}

// The replace handler swaps invalid UTF-8 for a replacement character, where the default handler
// would throw and the event would be lost. An indent of -1 keeps the text on one line.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string FloatText(float value) {
  return fmt::format("{}", value);
}

void LogVerbose(const std::string& message) {
  Logger::Log(message, LogLevel::Verbose, logger_settings::kGameCoordinator);
}

}  // namespace

GameCoordinatorImpl::GameCoordinatorImpl(IProtoTimeManager* protoTimeManager, IEventSender* eventSender,
                                         std::shared_ptr<const EventKitConfig> config)
    : protoTimeManager_(protoTimeManager),
      eventSender_(eventSender),
      config_(CheckedConfig(protoTimeManager, eventSender, std::move(config))),
      session_(config_->Mono, config_->DeviceManager, config_->PingURLDevelopment,
               config_->PingURLProduction) {}

// The callbacks given out by Init hold only a weak reference to this flag. They return before
// touching a member when it is false or already destroyed.
GameCoordinatorImpl::~GameCoordinatorImpl() {
  *alive_ = false;
}

engine::EventToken GameCoordinatorImpl::SubscribeOnStatusChanged(StatusHandler handler) {
  return OnStatusChanged.Add(std::move(handler));
}

void GameCoordinatorImpl::UnsubscribeOnStatusChanged(engine::EventToken token) {
  OnStatusChanged.Remove(token);
}

engine::EventToken GameCoordinatorImpl::SubscribeOnGameLifeCycleChanged(LifeCycleHandler handler) {
  return OnGameLifeCycleChanged.Add(std::move(handler));
}

void GameCoordinatorImpl::UnsubscribeOnGameLifeCycleChanged(engine::EventToken token) {
  OnGameLifeCycleChanged.Remove(token);
}

void GameCoordinatorImpl::SetStatus(GameCoordinatorInitializationStatus status) {
  gameCoordinatorInitializationStatus_ = status;
  OnStatusChanged.Invoke(status);
}

// Raises the event on each call, even when the value stays the same.
void GameCoordinatorImpl::SetLifeCycle(GameCoordinatorLifeCycle lifeCycle) {
  gameCoordinatorLifeCycle_ = lifeCycle;
  OnGameLifeCycleChanged.Invoke(lifeCycle);
}

std::string GameCoordinatorImpl::LevelName(std::int32_t levelId) {
  // Five digits at least, the sign before them: -3 is Level_-00003.
  const std::int64_t id = levelId;
  // The 64-bit copy lets the lowest 32-bit id be negated without overflow. Longer ids are not cut:
  // 123456 gives Level_123456.
  return id < 0 ? fmt::format("Level_-{:05}", -id) : fmt::format("Level_{:05}", id);
}

// Ready is reported when the calls below have been made, without waiting for the social SDK or the
// tracking answer. A handler of Ready can therefore still find IsFBInitialized false.
void GameCoordinatorImpl::Init() {
  SetStatus(GameCoordinatorInitializationStatus::Loading);

  // Must precede SendApplicationStart below, which already sends through this sender.
  eventSender_->Initialize(config_->InstallationIdProvider, config_->Prod, config_->WwConfig,
                           config_->AttributionDevKey, config_->EventURL, config_->XAppKey,
                           config_->IosAppId);

  engine::Runtime& runtime = config_->Mono->runtime();
  std::weak_ptr<bool> token = alive_;
  runtime.System<engine::platform::SocialSdk>().Init([this, token] {
    auto live = token.lock();
    if (!live || !*live) return;
    isFBInitialized_ = true;
    TryToSetAdvertiserTrackingEnabled();
  });

  // On other targets the request is not made, isTrackingTransparencyRequested_ stays false, and
  // the advertiser tracking setting is left untouched.
  if (config_->DeviceManager->GetDeviceTarget() == DeviceTarget::Ios) {
    // The status passed in is ignored, since TryToSetAdvertiserTrackingEnabled asks for the
    // current one when both callbacks are in.
    eventSender_->EnableTrackingTransparency(true, [this, token](AuthorizationStatus) {
      auto live = token.lock();
      if (!live || !*live) return;
      isTrackingTransparencyRequested_ = true;
      TryToSetAdvertiserTrackingEnabled();
    });
  }

  runtime.System<engine::platform::AnalyticsSdk>().Initialize();
  // The app clock starts before application_start is sent, because that event carries the clock's
  // totals.
  protoTimeManager_->StartTrackingAppTime();
  session_.StartPing();
  SendApplicationStart();

  SetStatus(GameCoordinatorInitializationStatus::Ready);
}

// Both callbacks end here and may arrive in either order. The first finds the other flag still
// false and returns; the second goes on to set the value.
void GameCoordinatorImpl::TryToSetAdvertiserTrackingEnabled() {
  if (!isFBInitialized_ || !isTrackingTransparencyRequested_) return;
  auto& social = config_->Mono->runtime().System<engine::platform::SocialSdk>();
  // From iOS 14.5 the setting follows the user's answer, so anything but AUTHORIZED turns it off.
  // On earlier systems it is turned on without looking at the answer.
  if (AppTrackingTransparency::IsOsVersionAtLeast14_5()) {
    social.SetAdvertiserTrackingEnabled(AppTrackingTransparency::GetAuthorizationStatus() ==
                                        AuthorizationStatus::AUTHORIZED);
  } else {
    social.SetAdvertiserTrackingEnabled(true);
  }
}

// Lifecycle handlers run before the level clock is started and before the event goes out.
void GameCoordinatorImpl::StartLevel(std::int32_t levelId) {
  SetLifeCycle(GameCoordinatorLifeCycle::LevelStarted);
  protoTimeManager_->StartTrackingLevelTime();
  SendStartLevel(levelId);
  config_->Mono->runtime().System<engine::platform::AnalyticsSdk>().AddProgressionEvent(
      ProgressionStatus::Start, LevelName(levelId));
}

void GameCoordinatorImpl::EndLevel(const GameReport& report) {
  SetLifeCycle(GameCoordinatorLifeCycle::LevelEnd);
  // SendEndLevel reads LevelTime for level_time, so the clock has to be stopped before that call.
  protoTimeManager_->StopTrackingLevelTime();
  SendEndLevel(report);
  ProgressionStatus status = ProgressionStatus::Undefined;
  if (report.Result == GameResultState::Win) status = ProgressionStatus::Complete;
  if (report.Result == GameResultState::Lose) status = ProgressionStatus::Fail;
  config_->Mono->runtime().System<engine::platform::AnalyticsSdk>().AddProgressionEvent(
      status, LevelName(report.LevelId));
}

void GameCoordinatorImpl::PauseLevel() {
  SetLifeCycle(GameCoordinatorLifeCycle::LevelPaused);
  protoTimeManager_->PauseTrackingLevelTime();
  LogVerbose("pause_level");
}

// Returns to the same lifecycle value as StartLevel, so a handler cannot tell a resume from a new
// level by the value alone. Neither pausing nor resuming sends an event; they only write a verbose
// log line.
void GameCoordinatorImpl::ResumeLevel() {
  SetLifeCycle(GameCoordinatorLifeCycle::LevelStarted);
  protoTimeManager_->ResumeTrackingLevelTime();
  LogVerbose("resume_level");
}

void GameCoordinatorImpl::SendApplicationStart() {
  // Read once into locals, so the event and the log line show the same numbers.
  const float totalAppTime = protoTimeManager_->TotalAppTime();
  const float totalPlayedTime = protoTimeManager_->TotalPlayedTime();
  Json properties = Json::object();
  properties["app_key"] = config_->PrototypeKey;
  properties["total_app_time"] = FloatToJson(totalAppTime);
  properties["total_played_time"] = FloatToJson(totalPlayedTime);
  eventSender_->SendEvent("application_start", Dump(properties));
  LogVerbose(std::string("application_start = app_key : ") + kRedactedKey + ", " +
             fmt::format("total_app_time : {}, ", FloatText(totalAppTime)) +
             fmt::format("total_played_time : {}", FloatText(totalPlayedTime)));
}

// The event carries the plain number while the analytics SDK gets the name: level 7 is 7 here and
// Level_00007 there.
void GameCoordinatorImpl::SendStartLevel(std::int32_t levelId) {
  const float totalAppTime = protoTimeManager_->TotalAppTime();
  const float totalPlayedTime = protoTimeManager_->TotalPlayedTime();
  Json properties = Json::object();
  properties["app_key"] = config_->PrototypeKey;
  properties["levelId"] = levelId;
  properties["total_app_time"] = FloatToJson(totalAppTime);
  properties["total_played_time"] = FloatToJson(totalPlayedTime);
  eventSender_->SendEvent("start_level", Dump(properties));
  LogVerbose(std::string("start_level = app_key : ") + kRedactedKey + ", " +
             fmt::format("levelId : {}, ", levelId) +
             fmt::format("total_app_time : {}, ", FloatText(totalAppTime)) +
             fmt::format("total_played_time : {}", FloatText(totalPlayedTime)));
}

void GameCoordinatorImpl::SendEndLevel(const GameReport& report) {
  const bool win = report.Result != GameResultState::Lose;
  const float totalAppTime = protoTimeManager_->TotalAppTime();
  const float totalPlayedTime = protoTimeManager_->TotalPlayedTime();
  const float levelTime = protoTimeManager_->LevelTime();
  Json properties = Json::object();
  properties["app_key"] = config_->PrototypeKey;
  properties["levelId"] = report.LevelId;
  properties["win"] = win;
  properties["total_app_time"] = FloatToJson(totalAppTime);
  properties["total_played_time"] = FloatToJson(totalPlayedTime);
  properties["level_time"] = FloatToJson(levelTime);
  eventSender_->SendEvent("end_level", Dump(properties));
  // The log line calls the level time total_level_time, while the event's own key is level_time.
  LogVerbose(std::string("end_level = app_key : ") + kRedactedKey + ", " +
             fmt::format("levelId : {}, ", report.LevelId) +
             fmt::format("win : {}, ", win ? "True" : "False") +
             fmt::format("total_app_time : {}, ", FloatText(totalAppTime)) +
             fmt::format("total_played_time : {}, ", FloatText(totalPlayedTime)) +
             fmt::format("total_level_time : {}", FloatText(levelTime)));
}

}  // namespace pellora
