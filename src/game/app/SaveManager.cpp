#include "game/app/SaveManager.h"

#include "engine/platform/FileWriter.h"
#include "engine/platform/Preferences.h"
#include "game/app/IProtoTimeManager.h"
#include "game/save/CurrencyManager.h"
#include "game/world/GameDataManager.h"

namespace pellora {

void SaveManager::Inject(const engine::di::Container& container) {
  protoTimeManager = &container.Resolve<IProtoTimeManager>();
  gameDataManager = &container.Resolve<GameDataManager>();
  currencyManager = &container.Resolve<CurrencyManager>();
}

void SaveManager::Start() {
  saveSequence = StartSequence(SaveEvery(this, SaveDelaySeconds));
}

engine::Sequence SaveManager::SaveEvery(SaveManager* self, double delaySeconds) {
  for (;;) {
    co_await engine::Wait(delaySeconds);
    self->ForceSave();
  }
}

void SaveManager::ForceSave() {
  if (protoTimeManager != nullptr) protoTimeManager->Save();
  if (gameDataManager != nullptr) gameDataManager->Save();
  if (currencyManager != nullptr) currencyManager->Save();
  engine::platform::Preferences::Save();
}

void SaveManager::OnDestroy() {
  saveSequence.Stop();
  SingletonMB<SaveManager>::OnDestroy();
}

void SaveManager::OnApplicationQuit() {
  ForceSave();
  engine::platform::FileWriter::Drain();  // the program may end now: every save is on disk first
  SingletonMB<SaveManager>::OnApplicationQuit();
}

}  // namespace pellora
