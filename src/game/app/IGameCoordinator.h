// The application service that brings the analytics stack up at launch (Init: Loading, then Ready) and
// frames play in levels for analytics. The loading screen waits for Ready; the game launcher starts
// level 0.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "game/app/GameReport.h"

namespace pellora {

enum class GameCoordinatorInitializationStatus { Idle = 0, Loading = 1, Ready = 2 };
enum class GameCoordinatorLifeCycle { Idle = 0, LevelStarted = 1, LevelEnd = 2, LevelPaused = 3 };

class IGameCoordinator {
 public:
  using StatusHandler = std::function<void(GameCoordinatorInitializationStatus)>;
  using LifeCycleHandler = std::function<void(GameCoordinatorLifeCycle)>;

  virtual ~IGameCoordinator() = default;

  // In the interface's historical order.
  virtual engine::EventToken SubscribeOnStatusChanged(StatusHandler handler) = 0;
  virtual void UnsubscribeOnStatusChanged(engine::EventToken token) = 0;
  virtual engine::EventToken SubscribeOnGameLifeCycleChanged(LifeCycleHandler handler) = 0;
  virtual void UnsubscribeOnGameLifeCycleChanged(engine::EventToken token) = 0;
  virtual GameCoordinatorInitializationStatus GetStatus() const = 0;
  virtual GameCoordinatorLifeCycle GetLifeCycle() const = 0;
  virtual void Init() = 0;
  virtual void StartLevel(std::int32_t levelId) = 0;
  virtual void EndLevel(const GameReport& report) = 0;
  virtual void PauseLevel() = 0;
  virtual void ResumeLevel() = 0;
};

}  // namespace pellora
