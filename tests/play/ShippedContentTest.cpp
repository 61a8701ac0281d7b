// The shipped content loads as the game loads it, and its worlds are whole: every description's template
// is up to date, and each world has its spawn, its open tiles, two biomes, a stacked cell, hexagonal
// tiles only, and unlock data on every side that leads to another tile.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/app/GameContent.h"
#include "game/app/GameInstaller.h"
#include "game/app/NullGameAdsManager.h"
#include "game/app/NullGameEventManager.h"
#include "game/app/NullMappingManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/BiomeInfo.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/SpawnLocation.h"
#include "game/world/TileHexa.h"
#include "game/world/TileSquare.h"
#include "game/world/WorldData.h"
#include "support/TempDir.h"

namespace {

struct Shipped {
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content{registry};
  std::string error;
  bool loaded = false;
  Shipped() {
    pellora::GameContent::Register(registry);
    loaded = pellora::GameContent::Load(content, testing_support::SourceDir() + "/content", &error);
  }
};

}  // namespace

TEST(ShippedContent, LoadsAndEveryTemplateBuilds) {
  Shipped s;
  ASSERT_TRUE(s.loaded) << s.error;
  engine::Runtime runtime;
  std::string error;
  EXPECT_TRUE(s.content.ValidateTemplates(runtime.CreateScene("scratch"), &error)) << error;
  ASSERT_NE(s.content.FindTemplate("GameScene"), nullptr);

  std::set<std::string> names;
  for (auto* c : s.content.AssetsOfType<pellora::CurrencySOImpl>()) names.insert(c->CurrencyName());
  for (const char* needed : {"Wood", "Stone", "Plank", "Coins"}) EXPECT_EQ(names.count(needed), 1u) << needed;
}

TEST(ShippedContent, EveryWorldIsWhole) {
  Shipped s;
  ASSERT_TRUE(s.loaded) << s.error;
  testing_support::TempDir dir;
  auto* biomes = s.content.FindAsset<pellora::BiomeInfoSo>("Biomes");
  ASSERT_NE(biomes, nullptr);
  const auto worlds = s.content.AssetsOfType<pellora::WorldData>();
  ASSERT_GE(worlds.size(), 2u);

  engine::Runtime runtime;
  engine::Component* host =
      runtime.CreateScene("Game", 1).CreateGameObject("Host")->AddComponent<engine::Component>();
  engine::di::Container container;
  pellora::GameDataManager data;
  pellora::NullMappingManager mapping;
  pellora::NullGameEventManager events;
  pellora::NullGameAdsManager ads;
  pellora::MapManager maps(container, data, mapping, worlds, *host);
  container.BindInstance<pellora::GameDataManager>(data);
  container.BindInstance<pellora::MapManager>(maps);
  container.BindInstance<pellora::NullGameEventManager, pellora::IGameEventManager>(events);
  container.BindInstance<pellora::NullGameAdsManager, pellora::IGameAdsManager>(ads);

  std::set<int> ids;
  for (pellora::WorldData* world : worlds) {
    SCOPED_TRACE("world " + std::to_string(world->ID()));
    EXPECT_TRUE(ids.insert(world->ID()).second) << "ids are unique";
    maps.LoadWorld(world->ID());
    pellora::Map* map = maps.CurrentMap();
    ASSERT_NE(map, nullptr);
    const auto& tiles = map->RegisteredTiles();
    EXPECT_GE(tiles.size(), 30u);
    EXPECT_TRUE(map->gameObject().GetComponentsInChildren<pellora::TileSquare>(true).empty());

    EXPECT_NE(data.FetchLastUnlockedTile(maps), nullptr) << "a spawn tile";
    std::set<pellora::BiomeType> worldBiomes;
    int open = 0;
    bool stacked = false;
    for (pellora::Tile* tile : tiles) {
      if (tile->IsUnlocked()) ++open;
      if (tile->HeightStep() > 0) stacked = true;
      ASSERT_NE(tile->GetBiomeInfo(), nullptr) << tile->GetPosTag();
      worldBiomes.insert(tile->GetBiomeInfo()->biomeType);

      auto* hexa = dynamic_cast<pellora::TileHexa*>(tile);
      ASSERT_NE(hexa, nullptr);
      EXPECT_TRUE(hexa->m_CanUnlock);
      std::set<pellora::EDirectionHexa> sides;
      for (const auto& unlock : hexa->UnlockDatas()) {
        sides.insert(unlock.m_Direction);
        for (const auto& objective : unlock.m_CurrencyObjectives) {
          EXPECT_NE(objective.currency, nullptr);
          EXPECT_GT(objective.amount, 0);
        }
      }
      for (int d = 0; d < 6; ++d) {
        const auto direction = static_cast<pellora::EDirectionHexa>(d);
        const bool leads = !maps.GetNextTiles(*tile, direction).empty();
        EXPECT_EQ(sides.count(direction) == 1, leads) << tile->GetPosTag() << " side " << d;
      }
    }
    EXPECT_GE(open, 2);
    EXPECT_LT(open, static_cast<int>(tiles.size()));
    EXPECT_TRUE(stacked);
    EXPECT_EQ(worldBiomes.size(), 2u);
    for (pellora::BiomeType biome : worldBiomes) {
      EXPECT_TRUE(biomes->GetRandomResourcesFromBiomeType(biome).has_value())
          << pellora::BiomeTypeName(biome);
    }
  }
}
