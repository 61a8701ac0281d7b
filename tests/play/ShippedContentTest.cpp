// The shipped content loads as the game loads it, and its worlds are whole: every description's template
// is up to date, and each world has its spawn, its open tiles, two biomes, a stacked cell, hexagonal
// tiles only, and unlock data on every side that leads to another tile.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "game/compose/GameContent.h"
#include "game/facilities/ResourceConverter.h"
#include "game/progression/Scenario.h"
#include "game/progression/ScenarioTriggerTileUnlock.h"
#include "game/progression/ScenarioUnlockTiles.h"
#include "game/progression/UnlockEventZone.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceStepsSO.h"
#include "game/resources/ResourceVisual.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/BiomeInfo.h"
#include "game/world/MapManager.h"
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

// Every shipped resource is two objects (the resource and its visual); its steps draw meshes the library
// holds, with renderers enough on the visual, and none is out of the resource's reach.
TEST(ShippedContent, EveryResourceDrawsEachStepWithoutAnObjectPerStep) {
  Shipped s;
  ASSERT_TRUE(s.loaded) << s.error;
  std::vector<std::string> names;
  for (const char* file : {"Resources.json", "Quests.json"}) {
    std::ifstream in(testing_support::SourceDir() + "/content/templates/" + file);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << file;
    for (const auto& t : json["templates"]) {
      for (const auto& c : t.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Resource") names.push_back(t["name"]);
      }
    }
  }
  ASSERT_GE(names.size(), 10u);
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("resources");
  const engine::MeshLibrary meshes;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::GameObject* root = scene.Instantiate(*s.content.FindTemplate(name));
    ASSERT_NE(root, nullptr);
    const auto* resource = root->GetComponent<pellora::Resource>();
    const auto* visual = root->GetComponentInChildren<pellora::ResourceVisual>(true);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(root->transform().childCount(), 1);
    EXPECT_EQ(visual->transform().childCount(), 0);
    ASSERT_NE(visual->m_Steps, nullptr);
    // A step for each health point lost while some are left, and the emptied look at most (an emptied
    // ice block shows nothing): a resource with a point left must never stand there invisible.
    EXPECT_GE(visual->m_Steps->m_Steps.size(), static_cast<std::size_t>(resource->m_Health));
    EXPECT_LE(visual->m_Steps->m_Steps.size(), static_cast<std::size_t>(resource->m_Health) + 1);
    for (const auto& step : visual->m_Steps->m_Steps) {
      EXPECT_FALSE(step.empty());
      for (const auto& mesh : step) EXPECT_NE(meshes.Find(mesh.mesh), engine::kNoMesh) << mesh.mesh;
    }
    std::vector<engine::MeshRenderer*> renderers;
    visual->gameObject().GetComponents(renderers);
    EXPECT_EQ(renderers.size(), visual->m_Steps->MostMeshes());
  }
}

// Each world as the game composes it: its tiles, spawn and biomes, every closed tile sold exactly once
// (by one side of one tile), and every price payable with what a first tool harvests in that world.
TEST(ShippedContent, EveryWorldIsWholeAndEveryPriceIsWithinReach) {
  testing_support::TempDir dir;
  engine::platform::DataFolder::SetPersistentDataPath(dir.Path());
  pellora::app::GameSession session;
  pellora::app::Options options;
  options.headless = true;
  std::string error;
  ASSERT_TRUE(session.Start(options, error)) << error;
  for (int frame = 0; frame < 600 && !session.launched(); ++frame) ASSERT_TRUE(session.Frame(1.0 / 60, error)) << error;
  ASSERT_TRUE(session.launched());
  pellora::MapManager& maps = *session.mapManager();
  ASSERT_GE(maps.Worlds().size(), 2u);

  std::set<int> ids;
  for (pellora::WorldData* world : maps.Worlds()) {
    SCOPED_TRACE("world " + std::to_string(world->ID()));
    EXPECT_TRUE(ids.insert(world->ID()).second) << "ids are unique";
    maps.LoadWorld(world->ID());
    pellora::Map* map = maps.CurrentMap();
    ASSERT_NE(map, nullptr);
    const auto& tiles = map->RegisteredTiles();
    EXPECT_GE(tiles.size(), 30u);
    EXPECT_TRUE(map->gameObject().GetComponentsInChildren<pellora::TileSquare>(true).empty());

    // What a first tool can harvest here.
    std::set<std::string> harvestable;
    for (const pellora::Resource* resource : map->gameObject().GetComponentsInChildren<pellora::Resource>(true)) {
      ASSERT_NE(resource->m_Currency, nullptr) << resource->gameObject().name();
      EXPECT_GT(resource->m_Health, 0);
      EXPECT_GT(resource->m_TotalValue, 0);
      if (resource->m_HittableLevel == 0) harvestable.insert(resource->m_Currency->CurrencyName());
    }
    EXPECT_GE(harvestable.size(), 2u);
    // And what the world's converters make of that, and of what they make.
    const auto converters = map->gameObject().GetComponentsInChildren<pellora::ResourceConverter>(true);
    for (bool grew = true; grew;) {
      grew = false;
      for (const pellora::ResourceConverter* converter : converters) {
        const pellora::CurrencySOImpl* in = converter->conversion.Input().Currency();
        const pellora::CurrencySOImpl* out = converter->conversion.Output().Currency();
        if (in != nullptr && out != nullptr && harvestable.count(in->CurrencyName()) != 0)
          grew = harvestable.insert(out->CurrencyName()).second || grew;
      }
    }

    std::set<pellora::BiomeType> worldBiomes;
    std::map<const pellora::Tile*, int> sold;
    int open = 0;
    bool stacked = false;
    for (pellora::Tile* tile : tiles) {
      if (tile->IsUnlocked()) ++open;
      if (tile->HeightStep() > 0) stacked = true;
      ASSERT_NE(tile->GetBiomeInfo(), nullptr) << tile->GetPosTag();
      worldBiomes.insert(tile->GetBiomeInfo()->biomeType);
      auto* hexa = dynamic_cast<pellora::TileHexa*>(tile);
      ASSERT_NE(hexa, nullptr);
      EXPECT_NE(hexa->TileUnlockZoneGroup(), nullptr) << tile->GetPosTag();
      for (const auto& unlock : hexa->UnlockDatas()) {
        // A side without a price is one that an event's scenario opens (counted with the event below).
        if (unlock.m_DisableOnActivation && unlock.m_CurrencyObjectives.empty()) continue;
        EXPECT_FALSE(unlock.m_CurrencyObjectives.empty());
        for (const auto& objective : unlock.m_CurrencyObjectives) {
          ASSERT_NE(objective.currency, nullptr);
          EXPECT_GT(objective.amount, 0);
          EXPECT_EQ(harvestable.count(objective.currency->CurrencyName()), 1u)
              << tile->GetPosTag() << " asks for " << objective.currency->CurrencyName()
              << ", which nothing a first tool cuts in this world yields, nor any of its converters";
        }
        for (pellora::Tile* next : maps.GetNextTiles(*tile, unlock.m_Direction)) ++sold[next];
      }
    }
    // Event zones: their price is within reach too, and what their scenario opens is sold by them.
    for (const pellora::UnlockEventZone* zone : map->gameObject().GetComponentsInChildren<pellora::UnlockEventZone>(true)) {
      SCOPED_TRACE(zone->gameObject().name());
      EXPECT_FALSE(zone->m_Currencies.empty());
      for (const auto& objective : zone->m_Currencies) {
        ASSERT_NE(objective.currency, nullptr);
        EXPECT_EQ(harvestable.count(objective.currency->CurrencyName()), 1u) << objective.currency->CurrencyName();
      }
      ASSERT_NE(zone->m_Scenario, nullptr);
      std::vector<pellora::ScenarioUnlockTiles*> unlockTiles;
      std::vector<pellora::ScenarioTriggerTileUnlock*> triggers;
      zone->m_Scenario->gameObject().GetComponents(unlockTiles);
      zone->m_Scenario->gameObject().GetComponents(triggers);
      for (const pellora::ScenarioUnlockTiles* step : unlockTiles)
        for (const auto& tile : step->m_Tiles) ++sold[tile.Get()];
      for (const pellora::ScenarioTriggerTileUnlock* step : triggers)
        for (const auto& tile : step->NextTiles()) ++sold[tile.Get()];
    }
    for (pellora::Tile* tile : tiles) {
      if (tile->IsUnlocked() || tile->HeightStep() > 0) continue;
      EXPECT_EQ(sold[tile], 1) << tile->GetPosTag() << " is sold by one side of one tile, or by one event";
    }
    EXPECT_GE(open, 2);
    EXPECT_LT(open, static_cast<int>(tiles.size()));
    EXPECT_TRUE(stacked);
    EXPECT_EQ(worldBiomes.size(), 2u);
  }
  session.Quit();
}
