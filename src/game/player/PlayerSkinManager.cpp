/*
 * Loads the lock states, picks the skin to wear and keeps models, listeners and the save in step
 * when it changes. Awake depends on the injected data manager and ends in SwitchSkin, the one
 * place that sets the worn skin; Start then announces that skin once more after a short wait. The
 * powerup overlay is tracked by its own flag, apart from the worn skin.
 */
#include "game/player/PlayerSkinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerSkinSO.h"
#include "game/world/GameDataManager.h"

namespace pellora {

namespace {

// Repeats the OnSwitchSkin that Awake has already raised, which reaches listeners that subscribed
// in between. The weak handle is checked after the wait because the manager may have been
// destroyed during it.
engine::Sequence RaiseWornSkinLater(engine::Ref<PlayerSkinManager> self) {
  co_await engine::Wait(0.1f);
  PlayerSkinManager* manager = self.Get();
  if (manager != nullptr && manager->CurrentSkin() != nullptr) PlayerSkinManager::OnSwitchSkin.Invoke(*manager->CurrentSkin());
}

}  // namespace

PlayerSkinManager* PlayerSkinManager::Find() {
  // Kept as a weak handle: the search walks every object of the scenes, so it runs again only once the
  // manager found last is destroyed (with its scene, or the runtime).
  static engine::Ref<PlayerSkinManager> found;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  // The runtime is compared too, so a manager belonging to another runtime is not handed out.
  if (PlayerSkinManager* manager = found.Get(); manager != nullptr && &manager->runtime() == runtime) return manager;
  found = runtime->FindObjectOfType<PlayerSkinManager>(true);
  return found.Get();
}

void PlayerSkinManager::Inject(const engine::di::Container& container) {
  gameDataManager = &container.Resolve<GameDataManager>();
}

void PlayerSkinManager::Awake() {
  if (gameDataManager == nullptr) {
    engine::Log::Error("[PlayerSkinManager] No GameDataManager was injected; skins are neither loaded nor saved");
    return;
  }
  // States must be loaded before the saved skin is judged, since until then each skin still says
  // Locked.
  for (PlayerSkin& skin : playerSkins) skin.LoadSkinLockedState(*gameDataManager);
  std::string worn = gameDataManager->GetLastEquipedSkin();
  const PlayerSkin* saved = GetSkinByID(worn);
  if (saved == nullptr || saved->SkinLockState() != PlayerSkinLockState::Owned) {
    const PlayerSkin* fallback = nullptr;
    for (const PlayerSkin& skin : playerSkins) {
      if (skin.SkinLockState() == PlayerSkinLockState::Owned) {
        fallback = &skin;
        break;
      }
    }
    // With nothing owned, the first skin is worn anyway, so the character has a model. Only an
    // empty list leaves without wearing one.
    if (fallback == nullptr && !playerSkins.empty()) fallback = &playerSkins.front();
    if (fallback == nullptr) return;
    if (worn != fallback->GetSkinID()) {
      engine::Log::Warning("[PlayerSkinManager] The saved skin '" + worn + "' is " +
                           (saved == nullptr ? "not a skin of the character" : "not owned") + "; wearing '" +
                           fallback->GetSkinID() + "'");
    }
    worn = fallback->GetSkinID();
  }
  SwitchSkin(worn);
}

void PlayerSkinManager::Start() {
  StartSequence(RaiseWornSkinLater(engine::Ref<PlayerSkinManager>(this)));
}

// The id is checked before anything changes, so a refused switch plays no effect and hides no
// model. Ownership is not checked here; callers have to do that.
void PlayerSkinManager::SwitchSkin(const std::string& skinId) {
  if (GetSkinByID(skinId) == nullptr) {
    engine::Log::Warning("[PlayerSkinManager] No skin found with this id => " + skinId + "; the worn skin stays");
    return;
  }
  if (skinChangeFx != nullptr) skinChangeFx->Play();
  // Puts the overlay back to what the powerup flag says, undoing an earlier ToggleRoller that
  // differed from it.
  if (powerupSkin != nullptr) powerupSkin->SetActive(isPowerupActive);
  for (PlayerSkin& skin : playerSkins) {
    const bool worn = skin.GetSkinID() == skinId;
    skin.ToggleSkin(worn);
    // Points into the vector, so playerSkins must not grow or be reordered afterwards. Ids should
    // be unique: GetSkinByID returns the first match, while this loop keeps the last.
    if (worn) currentSelectedSkin = &skin;
  }
  if (currentSelectedSkin == nullptr) return;
  // Listeners run before the save, so one that reads the last equipped skin from the store still
  // finds the previous id.
  OnSwitchSkin.Invoke(*currentSelectedSkin);
  if (gameDataManager != nullptr) gameDataManager->SaveLastEquipedSkin(skinId);
}

void PlayerSkinManager::UnlockSkin(const std::string& skinId) {
  PlayerSkin* skin = GetSkinByID(skinId);
  if (skin == nullptr) {
    engine::Log::Error("No skin found with this id => " + skinId);
    return;
  }
  if (gameDataManager != nullptr) skin->UnlockSkin(*gameDataManager);
}

bool PlayerSkinManager::OwnSkin(const std::string& skinId) {
  PlayerSkin* skin = GetSkinByID(skinId);
  if (skin == nullptr) {
    engine::Log::Error("No skin found with this id => " + skinId);
    return false;
  }
  // A skin already owned counts as success but is neither saved again nor announced.
  if (skin->SkinLockState() == PlayerSkinLockState::Owned) return true;
  if (gameDataManager != nullptr) skin->OwnedSkin(*gameDataManager);
  OnSkinOwnedEvent.Invoke();
  return true;
}

PlayerSkin* PlayerSkinManager::GetSkinByID(const std::string& skinID) {
  for (PlayerSkin& skin : playerSkins) {
    if (skin.PlayerSkinSo() != nullptr && skin.GetSkinID() == skinID) return &skin;
  }
  return nullptr;
}

int PlayerSkinManager::UnlockedSkinCount() const {
  int count = 0;
  for (const PlayerSkin& skin : playerSkins) {
    // The comparison adds 1 or 0. Owned skins count as unlocked too: one Locked, one Unlocked and
    // one Owned skin give 2.
    count += skin.SkinLockState() == PlayerSkinLockState::Unlocked || skin.SkinLockState() == PlayerSkinLockState::Owned;
  }
  return count;
}

void PlayerSkinManager::ActivatePowerup() {
  isPowerupActive = true;
  if (powerupSkin != nullptr) powerupSkin->SetActive(true);
}

void PlayerSkinManager::DeactivatePowerup() {
  isPowerupActive = false;
  if (powerupSkin != nullptr) powerupSkin->SetActive(false);
}

// Changes only what is visible and leaves isPowerupActive alone, so the next SwitchSkin overrides
// it.
void PlayerSkinManager::ToggleRoller(bool state) {
  if (powerupSkin != nullptr) powerupSkin->SetActive(state);
}

// The speed powerup's reactor reaches the overlay by name.
bool PlayerSkinManager::InvokeOperation(const std::string& name) {
  if (name == "ActivatePowerup") {
    ActivatePowerup();
  } else if (name == "DeactivatePowerup") {
    DeactivatePowerup();
  } else {
    return false;
  }
  return true;
}

}  // namespace pellora
