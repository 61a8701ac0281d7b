/*
 * Runs the skin manager against saved data across simulated restarts. The fixture builds a player
 * with three skins and a powerup look, and launching it again replaces both the runtime and the
 * data manager. What a test expects to find after a restart therefore has to be saved before the
 * relaunch. The tests cover which skin is worn, which are owned or only unlocked, and what happens
 * with ids that match no skin.
 */
#include "game/player/PlayerSkinManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/player/PlayerSkinSO.h"
#include "game/world/GameDataManager.h"
#include "support/TempDir.h"

using pellora::PlayerSkinLockState;
using pellora::PlayerSkinManager;

namespace {

// A character with three skins: the default one owned by every player, a ranger and a miner.
struct Character {
  testing_support::TempDir& dir;
  // The manager's list holds pointers to these, so they belong to the fixture and stay the same
  // objects through every launch.
  pellora::PlayerSkinSO defaultSkin, ranger, miner;
  // Declared before the runtime so that it is destroyed after it: the runtime's objects are
  // injected with this manager.
  std::unique_ptr<pellora::GameDataManager> data;
  std::unique_ptr<engine::Runtime> runtime;
  PlayerSkinManager* skins = nullptr;
  engine::GameObject* powerup = nullptr;

  explicit Character(testing_support::TempDir& d) : dir(d) {
    defaultSkin.SkinId = "default";
    defaultSkin.OwnedByDefault = true;
    ranger.SkinId = "ranger";
    miner.SkinId = "miner";
    Launch();
  }
  // A start of the game on the same data folder.
  void Launch() {
    // Order matters: the old objects go first, while the data manager they were injected with
    // still exists, and only then is that manager replaced.
    skins = nullptr;
    runtime.reset();
    data = std::make_unique<pellora::GameDataManager>();
    runtime = std::make_unique<engine::Runtime>();
    engine::di::Container container;
    container.BindInstance<pellora::GameDataManager>(*data);
    engine::Scene& scene = runtime->CreateScene("Game", 1);
    // Created inactive, so the skin list, the powerup look and the injected data are all in place
    // before SetActive(true) starts the component.
    engine::GameObject* root = scene.CreateGameObject("Player", nullptr, false);
    skins = root->AddComponent<PlayerSkinManager>();
    for (pellora::PlayerSkinSO* so : {&defaultSkin, &ranger, &miner}) {
      pellora::PlayerSkin skin;
      skin.playerSkinSo = so;
      skin.skinTransform = scene.CreateGameObject("Skin_" + so->SkinId, root);
      skins->playerSkins.push_back(skin);
    }
    powerup = scene.CreateGameObject("PowerupLook", root);
    skins->powerupSkin = powerup;
    container.InjectGameObject(*root);
    root->SetActive(true);
  }
  // Reads the look's own active flag. The id must be one of the three skins, as the lookup result
  // is used unchecked.
  bool Shown(const std::string& id) const { return skins->GetSkinByID(id)->skinTransform->activeSelf(); }
};

TEST(PlayerSkinManager, AFreshInstallationWearsTheDefaultSkin) {
  testing_support::TempDir dir;
  Character c(dir);
  ASSERT_NE(c.skins->CurrentSkin(), nullptr);
  EXPECT_EQ(c.skins->CurrentSkin()->GetSkinID(), "default");
  EXPECT_TRUE(c.Shown("default"));
  EXPECT_FALSE(c.Shown("ranger"));
  EXPECT_EQ(c.skins->UnlockedSkinCount(), 1);
  EXPECT_FALSE(c.powerup->activeSelf());
}

TEST(PlayerSkinManager, TheWornSkinAndTheOwnedOnesSurviveARestart) {
  testing_support::TempDir dir;
  Character c(dir);
  int owned = 0;
  // The event is shared by the whole class, and the handler captures a local by reference, so it
  // has to be removed before the test ends or a later test would write to a dead variable.
  const auto token = PlayerSkinManager::OnSkinOwnedEvent.Add([&] { ++owned; });
  EXPECT_TRUE(c.skins->OwnSkin("ranger"));
  EXPECT_EQ(owned, 1);
  c.skins->SwitchSkin("ranger");
  c.data->Save();
  c.Launch();
  PlayerSkinManager::OnSkinOwnedEvent.Remove(token);
  EXPECT_EQ(c.skins->CurrentSkin()->GetSkinID(), "ranger");
  EXPECT_TRUE(c.Shown("ranger"));
  EXPECT_FALSE(c.Shown("default"));
  EXPECT_EQ(c.skins->GetSkinByID("ranger")->SkinLockState(), PlayerSkinLockState::Owned);
}

TEST(PlayerSkinManager, SwitchingWhileTheSpeedPowerupIsOnKeepsItsLook) {
  testing_support::TempDir dir;
  Character c(dir);
  c.skins->OwnSkin("miner");
  c.skins->ActivatePowerup();
  c.skins->SwitchSkin("miner");
  // Both flags are on at once: the switch activates the miner's look without turning the powerup's
  // off.
  EXPECT_TRUE(c.powerup->activeSelf());
  EXPECT_TRUE(c.Shown("miner"));
  c.skins->DeactivatePowerup();
  EXPECT_FALSE(c.powerup->activeSelf());
  c.skins->SwitchSkin("default");
  EXPECT_FALSE(c.powerup->activeSelf());
}

TEST(PlayerSkinManager, AnUnlockedSkinCountsTowardsTheButtonButIsNotWornAfterARestart) {
  testing_support::TempDir dir;
  Character c(dir);
  c.skins->UnlockSkin("miner");
  // Owned skins count too: the default one plus the miner makes 2.
  EXPECT_EQ(c.skins->UnlockedSkinCount(), 2);
  EXPECT_EQ(c.skins->GetSkinByID("miner")->SkinLockState(), PlayerSkinLockState::Unlocked);
  // A save that says the miner is worn, though the player only has it unlocked.
  c.data->SaveLastEquipedSkin("miner");
  c.data->Save();
  c.Launch();
  EXPECT_EQ(c.skins->UnlockedSkinCount(), 2);
  EXPECT_EQ(c.skins->CurrentSkin()->GetSkinID(), "default");
}

TEST(PlayerSkinManager, UnknownIdsAreRefusedAndTheSaveKeepsTheRest) {
  testing_support::TempDir dir;
  Character c(dir);
  c.skins->OwnSkin("ranger");
  // Writes the id straight into the save, since SwitchSkin would refuse it.
  c.data->SaveLastEquipedSkin("pirate");
  c.data->Save();
  c.Launch();
  EXPECT_EQ(c.skins->CurrentSkin()->GetSkinID(), "default") << "a saved id of no skin falls back to the first";
  EXPECT_EQ(c.skins->GetSkinByID("ranger")->SkinLockState(), PlayerSkinLockState::Owned) << "the rest is kept";
  c.skins->SwitchSkin("pirate");
  EXPECT_EQ(c.skins->CurrentSkin()->GetSkinID(), "default");
  EXPECT_TRUE(c.Shown("default")) << "never left without a look";
  EXPECT_FALSE(c.skins->OwnSkin("pirate"));
  c.skins->UnlockSkin("pirate");
  // Still the default skin and the ranger; neither refused call added to the count.
  EXPECT_EQ(c.skins->UnlockedSkinCount(), 2);
}

}  // namespace
