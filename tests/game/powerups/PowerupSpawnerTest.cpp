// When powerups drop: not at all while locked, after the full count of hits once unlocked, never twice
// within the minimum interval, and only where a free walkable point is found near the hit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/world/GameDataManager.h"
#include "game/world/IMappingManager.h"
#include "game/world/MapManager.h"
#include "game/world/Random.h"
#include "support/TempDir.h"

namespace {

struct NoMapping : pellora::IMappingManager {
  void Clear() override {}
};

class SpawnerFixture {
 public:
  SpawnerFixture() {
    pellora::Random::Seed(5);
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    gameData = std::make_unique<pellora::GameDataManager>();
    mapManager = std::make_unique<pellora::MapManager>(container, *gameData, mapping,
                                                       std::vector<pellora::WorldData*>{}, *host);
    container.BindInstance<pellora::GameDataManager>(*gameData);
    container.BindInstance<pellora::MapManager>(*mapManager);
    engine::GameObject* object = scene->CreateGameObject("Spawner");
    object->SetActive(false);
    spawner = object->AddComponent<pellora::PowerupSpawner>();
    spawner->_hitCountBeforeSpawn = {3, 3};
    spawner->_powerupMinimumSpawnInterval = 10;
    container.InjectGameObject(*object);
    object->SetActive(true);
  }

  // A walkable ground slab around the origin, its top at y = 0.
  engine::BoxCollider* AddGround() {
    engine::GameObject* ground = scene->CreateGameObject("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Walkable"));
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetSize({40, 1, 40});
    box->SetCenter({0, -0.5f, 0});
    return box;
  }

  // The scenes go before the services they were given.
  testing_support::TempDir dir;
  NoMapping mapping;
  engine::di::Container container;
  std::unique_ptr<pellora::GameDataManager> gameData;
  std::unique_ptr<pellora::MapManager> mapManager;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::PowerupSpawner* spawner = nullptr;
};

}  // namespace

TEST(PowerupSpawner, CountsNoHitWhileLockedAndKeepsTheUnlockForGood) {
  SpawnerFixture game;
  for (int i = 0; i < 10; ++i) game.spawner->IncrementHitCount({0, 0, 0});
  EXPECT_EQ(game.spawner->CurrentHitCount(), 0);

  game.spawner->UnlockPowerup();
  game.spawner->IncrementHitCount({0, 0, 0});
  EXPECT_EQ(game.spawner->CurrentHitCount(), 1) << "after unlocking, the first drop needs the full count";
  EXPECT_TRUE(game.gameData->GetPowerupUnlockedGlobalState());
}

TEST(PowerupSpawner, WithoutAFreeLandingPointNothingDropsAndTheNextHitTriesAgain) {
  SpawnerFixture game;
  game.spawner->UnlockPowerup();
  int spawned = 0;
  game.spawner->OnPowerupSpawned.Add([&](pellora::PowerupType, glm::vec3) { ++spawned; });
  for (int i = 0; i < 5; ++i) game.spawner->IncrementHitCount({0, 0, 0});
  EXPECT_EQ(spawned, 0);
  EXPECT_EQ(game.spawner->CurrentHitCount(), 5);
  EXPECT_TRUE(game.spawner->CanSpawn());
}

TEST(PowerupSpawner, LandsOnFreeWalkableGroundNearTheHitAndNotOnAnObstacle) {
  SpawnerFixture game;
  game.AddGround();
  glm::vec3 landing;
  ASSERT_TRUE(game.spawner->FindLandingPoint({2, 0, 1}, landing));
  EXPECT_NEAR(landing.y, 0.0f, 1e-3);
  EXPECT_NEAR(glm::length(glm::vec2(landing.x - 2, landing.z - 1)), 4.0f, 1e-3);

  // A crate over the whole ground (not walkable, not a tile, not the player) leaves no free point.
  engine::GameObject* crate = game.scene->CreateGameObject("Crate");
  auto* box = crate->AddComponent<engine::BoxCollider>();
  box->SetSize({40, 2, 40});
  EXPECT_FALSE(game.spawner->FindLandingPoint({2, 0, 1}, landing));
  crate->SetTag("BaseTile");
  EXPECT_TRUE(game.spawner->FindLandingPoint({2, 0, 1}, landing));
}
