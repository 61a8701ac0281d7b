// The character's skins: which ones the player has, the one worn (saved as "Last_Player_Skin" and worn
// again at the next start), and the speed powerup's overlay look shown over any skin. The skin drawer
// lists the skins and switches to owned ones; progression makes skins owned (OwnSkin), which tells the
// interface through OnSkinOwnedEvent.
//
// Faults: a saved skin id that names no skin, or a skin the player does not own, is logged and the
// first owned skin is worn; SwitchSkin refuses an unknown id (logged) and keeps the worn skin.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/player/PlayerSkin.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace pellora {

class GameDataManager;

class PlayerSkinManager : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  engine::ParticleSystem* skinChangeFx = nullptr;
  std::vector<PlayerSkin> playerSkins;
  engine::GameObject* powerupSkin = nullptr;

  // Shared by every listener.
  static inline engine::Event<> OnSkinOwnedEvent;
  static inline engine::Event<const PlayerSkin&> OnSwitchSkin;

  static constexpr const char* DefaultSkinId = "default";

  // The manager of the loaded scenes, or none.
  static PlayerSkinManager* Find();

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  bool InvokeOperation(const std::string& name) override;

  void SwitchSkin(const std::string& skinId);
  // Logs "No skin found with this id => <id>" for an unknown id.
  void UnlockSkin(const std::string& skinId);
  // Makes the skin owned (saved) and tells the interface; false for an unknown id.
  bool OwnSkin(const std::string& skinId);
  PlayerSkin* GetSkinByID(const std::string& skinID);
  int UnlockedSkinCount() const;
  const std::vector<PlayerSkin>& GetAllPlayerSkins() const { return playerSkins; }
  const PlayerSkin* CurrentSkin() const { return currentSelectedSkin; }

  void ActivatePowerup();
  void DeactivatePowerup();
  void ToggleRoller(bool state);
  bool IsPowerupActive() const { return isPowerupActive; }

 private:
  GameDataManager* gameDataManager = nullptr;
  PlayerSkin* currentSelectedSkin = nullptr;
  bool isPowerupActive = false;
};

}  // namespace pellora
