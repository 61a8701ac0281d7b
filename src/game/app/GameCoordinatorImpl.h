// The game coordinator: Init initialises the event kit, the social and analytics SDKs, play-time tracking
// and the session pings, then reports "application_start"; the level operations keep the level clock
// and report "start_level" and "end_level" with the analytics SDK's progression events beside them.
// Every status or lifecycle change is stored before its event is raised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/app/EventKitConfig.h"
#include "game/app/IGameCoordinator.h"
#include "game/app/IProtoTimeManager.h"
#include "game/app/Session.h"
#include "game/kits/events/IEventSender.h"

namespace pellora {

class GameCoordinatorImpl : public IGameCoordinator {
 public:
  // None may be null; all must outlive the coordinator. The session is made from the configuration's
  // host and device manager.
  GameCoordinatorImpl(IProtoTimeManager* protoTimeManager, IEventSender* eventSender,
                      std::shared_ptr<const EventKitConfig> config);
  ~GameCoordinatorImpl() override;
  GameCoordinatorImpl(const GameCoordinatorImpl&) = delete;
  GameCoordinatorImpl& operator=(const GameCoordinatorImpl&) = delete;

  engine::EventToken SubscribeOnStatusChanged(StatusHandler handler) override;
  void UnsubscribeOnStatusChanged(engine::EventToken token) override;
  engine::EventToken SubscribeOnGameLifeCycleChanged(LifeCycleHandler handler) override;
  void UnsubscribeOnGameLifeCycleChanged(engine::EventToken token) override;
  GameCoordinatorInitializationStatus GetStatus() const override {
    return gameCoordinatorInitializationStatus_;
  }
  GameCoordinatorLifeCycle GetLifeCycle() const override { return gameCoordinatorLifeCycle_; }
  void Init() override;
  void StartLevel(std::int32_t levelId) override;
  void EndLevel(const GameReport& report) override;
  void PauseLevel() override;
  void ResumeLevel() override;

  // "Level_00000" for level 0.
  static std::string LevelName(std::int32_t levelId);

  Session& GetSession() { return session_; }
  bool IsFBInitialized() const { return isFBInitialized_; }
  bool IsTrackingTransparencyRequested() const { return isTrackingTransparencyRequested_; }

  engine::Event<GameCoordinatorInitializationStatus> OnStatusChanged;
  engine::Event<GameCoordinatorLifeCycle> OnGameLifeCycleChanged;

 private:
  void SetStatus(GameCoordinatorInitializationStatus status);
  void SetLifeCycle(GameCoordinatorLifeCycle lifeCycle);
  void TryToSetAdvertiserTrackingEnabled();
  void SendApplicationStart();
  void SendStartLevel(std::int32_t levelId);
  void SendEndLevel(const GameReport& report);

  IProtoTimeManager* protoTimeManager_;
  IEventSender* eventSender_;
  std::shared_ptr<const EventKitConfig> config_;
  Session session_;
  GameCoordinatorInitializationStatus gameCoordinatorInitializationStatus_ =
      GameCoordinatorInitializationStatus::Idle;
  GameCoordinatorLifeCycle gameCoordinatorLifeCycle_ = GameCoordinatorLifeCycle::Idle;
  bool isFBInitialized_ = false;
  bool isTrackingTransparencyRequested_ = false;
  // SDK callbacks can arrive after the coordinator is gone; they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pellora
