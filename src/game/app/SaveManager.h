// Decides when the game is saved: every 5 seconds, and once more when the application quits (zone
// completions and world changes save on their own). Each store writes only when it holds changes, so a
// save of an idle game writes nothing.
#pragma once

#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/app/SingletonMB.h"

namespace pellora {

class CurrencyManager;
class GameDataManager;
class IProtoTimeManager;

class SaveManager : public SingletonMB<SaveManager>, public engine::di::Injectable {
 public:
  static constexpr double SaveDelaySeconds = 5.0;

  void Inject(const engine::di::Container& container) override;

  // The time manager's totals, the world and global stores, the currencies, then the preferences.
  void ForceSave();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  static engine::Sequence SaveEvery(SaveManager* self, double delaySeconds);

  IProtoTimeManager* protoTimeManager = nullptr;
  GameDataManager* gameDataManager = nullptr;
  CurrencyManager* currencyManager = nullptr;
  engine::SequenceHandle saveSequence;
};

}  // namespace pellora
