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
    // Saves still waiting for the disk (a game run far faster than real time, a slow disk): the periodic
    // save comes a frame later each time rather than holding the frame until the writer takes them. The
    // stores keep their changes meanwhile, and the files keep the order they are handed over in.
    while (engine::platform::FileWriter::Waiting()) co_await engine::NextFrame();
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
