// The game scene as its composition root builds it from the shipped content: the real services are bound
// (no null stand-ins where a subsystem exists), and a world change hands every pooled object back to its
// pool before the old map goes.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "game/player/CameraManager.h"
#include "game/resources/PoolManager.h"
#include "game/world/IMappingManager.h"
#include "game/world/IPoolManager.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/MappingManager.h"
#include "support/TempDir.h"

namespace {

// A headless session on a fresh data folder, stepped until the launcher has laid out the world.
class LaunchedGame {
 public:
  LaunchedGame() {
    engine::Log::SetConsoleMinimum(engine::LogType::Error);
    pellora::app::Options options;
    options.headless = true;
    options.contentDir = testing_support::SourceDir() + "/content";
    ok_ = session_.Start(options, error_);
    const double dt = session_.runtime().FrameDuration();
    for (int frame = 0; ok_ && !session_.launched() && frame < 600; ++frame) ok_ = session_.Frame(dt, error_);
  }
  ~LaunchedGame() { session_.Quit(); }

  bool Ok() const { return ok_ && session_.launched(); }
  const std::string& Error() const { return error_; }
  pellora::app::GameSession& Session() { return session_; }
  void Advance(double seconds) {
    const double dt = session_.runtime().FrameDuration();
    for (double t = 0; t < seconds && ok_; t += dt) ok_ = session_.Frame(dt, error_);
  }

 private:
  testing_support::TempDir data_;
  pellora::app::GameSession session_;
  std::string error_;
  bool ok_ = false;
};

}  // namespace

TEST(Composition, TheGameSceneBindsTheRealServicesOfEverySubsystem) {
  LaunchedGame game;
  ASSERT_TRUE(game.Ok()) << game.Error();
  const engine::di::Container& container = *game.Session().gameContainer();

  auto* pools = container.TryResolve<pellora::IPoolManager>();
  ASSERT_NE(pools, nullptr);
  EXPECT_EQ(dynamic_cast<pellora::PoolManager*>(pools), pellora::PoolManager::Instance());
  auto* mapping = container.TryResolve<pellora::IMappingManager>();
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(dynamic_cast<pellora::MappingManager*>(mapping), nullptr);
  auto* cameras = container.TryResolve<pellora::CameraManager>();
  ASSERT_NE(cameras, nullptr);
  EXPECT_NE(cameras->CurrentProfile(), nullptr);
}

TEST(Composition, AWorldChangeReturnsEveryPooledObjectBeforeTheMapGoes) {
  LaunchedGame game;
  ASSERT_TRUE(game.Ok()) << game.Error();
  pellora::MapManager* mapManager = game.Session().mapManager();
  ASSERT_NE(mapManager, nullptr);
  pellora::PoolManager* pools = pellora::PoolManager::Instance();
  ASSERT_NE(pools, nullptr);

  // Labels and icons in flight are parented under the map while they play; take one out and leave it
  // there, as a flight interrupted by the world change would.
  pellora::Map* map = mapManager->CurrentMap();
  ASSERT_NE(map, nullptr);
  engine::GameObject* label = nullptr;
  engine::Transform& poolRoot = pools->PoolTransform();
  for (int i = 0; i < poolRoot.childCount() && label == nullptr; ++i) {
    if (!poolRoot.GetChild(i).gameObject().activeSelf()) label = &poolRoot.GetChild(i).gameObject();
  }
  ASSERT_NE(label, nullptr) << "the pools warm up inactive instances under the pool manager";
  label->transform().SetParent(&map->transform(), false);
  label->SetActive(true);
  const engine::Ref<engine::GameObject> watched(label);

  mapManager->LoadWorld(1);
  game.Advance(0.1);

  ASSERT_TRUE(watched.Get() != nullptr) << "the pooled object was destroyed with the old map";
  EXPECT_FALSE(watched->activeSelf());
  EXPECT_EQ(watched->transform().parent(), &pools->PoolTransform());
  EXPECT_EQ(mapManager->GetCurrentWorldID(), 1);
}
