/*
 * Exercises the map manager from loading a world to leaving it: tiles are registered by cell and
 * height, open ones are restored from the save, and locked ones are opened in play with their
 * events, ads and biome records. Worlds are authored as JSON strings and saves are written as
 * files before loading, so the tests go through the real load path. Activate(true) stands for a
 * restore and Activate(false) for opening in play, and many tests turn on that difference. The
 * later tests cover changing worlds, remembered tiles and neighbour lookup.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/platform/Preferences.h"
#include "game/world/IPoolManager.h"
#include "game/world/TileHexa.h"

using namespace world_test;
using pellora::BiomeType;

namespace {

// World 0: a forest row (0,0) (2,0) (4,0) with (0,0) open at start and marked as the spawn, a sand tile at
// (6,0), and a cell (1,1) holding two stacked tiles authored upper first.
std::string FirstWorld() {
  // Positions are given as x, height, z. Five units of x make one column and ten units of z one
  // row, so the deck at (5, 5, 10) is cell (1, 1) at height 5, above the floor at height 0.
  const std::string forest =
      TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true",
               "{\"name\": \"Spawn\", \"components\": [{\"type\": \"SpawnLocation\"}, {\"type\": "
               "\"ActivationRecorder\"}]}") +
      "," + TileJson("Middle", 10, 0, 0) + "," + TileJson("Far", 20, 0, 0) + "," +
      TileJson(
          "Deck", 5, 5, 10, "",
          "{\"name\": \"Ground\", \"layer\": \"Walkable\", \"components\": [{\"type\": \"BoxCollider\"}]},"
          "{\"name\": \"Sign\", \"layer\": \"Interactable\", \"components\": [{\"type\": "
          "\"BoxCollider\"}]}") +
      "," + TileJson("Floor", 5, 0, 10);
  // Three feedbacks let a test end some of them and see that the tile still waits for the rest. At
  // x = 30 the dune falls in column 6.
  const std::string sand = TileJson("Dune", 30, 0, 0, "",
                                    "{\"name\": \"Fx1\", \"components\": [{\"type\": \"ManualFeedback\"}]},"
                                    "{\"name\": \"Fx2\", \"components\": [{\"type\": \"ManualFeedback\"}]},"
                                    "{\"name\": \"Fx3\", \"components\": [{\"type\": \"ManualFeedback\"}]}");
  return WorldJson(0, BiomeGroup("Forest", forest) + "," + BiomeGroup("Sand", sand));
}

// It has an ID other than 0 and no spawn marker, which the tests of the fallback world and of the
// missing spawn depend on.
std::string SecondWorld() {
  return WorldJson(7, BiomeGroup("Snow", TileJson("Only", 0, 0, 0, "\"m_UnlockAtStart\": true")));
}

// Notes, at the moment the pools are emptied, whether the map still exists. The manager pointer
// must be set before a map is left, because ReturnAllToPool reads through it.
struct CountingPools : pellora::IPoolManager {
  int returns = 0;
  pellora::MapManager* manager = nullptr;
  bool mapStillThere = false;
  void ReturnAllToPool() override {
    ++returns;
    mapStillThere = manager->CurrentMap() != nullptr;
  }
};

}  // namespace

TEST(MapManager, RegistersStackedTilesFromTheLowestAndRestoresTheOpenOnes) {
  WorldFixture w({FirstWorld()});
  ASSERT_EQ(w.loadError, "");
  w.mapManager->LoadCurrentWorld();
  ASSERT_NE(w.mapManager->CurrentMap(), nullptr);
  EXPECT_EQ(w.mapManager->GetCurrentWorldID(), 0);
  EXPECT_EQ(w.Map().RegisteredTiles().size(), 6u);

  // The deck was authored before the floor but stands higher.
  ASSERT_NE(w.Tile(1, 1, 0), nullptr);
  // Index 0 is the lowest tile of a cell. The index is part of the save key, so it has to follow
  // height and not authoring order.
  EXPECT_EQ(w.Tile(1, 1, 0)->gameObject().name(), "Floor");
  EXPECT_EQ(w.Tile(1, 1, 1)->gameObject().name(), "Deck");
  // An index above the stack, like a cell without tiles, gives null.
  EXPECT_EQ(w.Tile(1, 1, 2), nullptr);
  EXPECT_EQ(w.Tile(3, 3), nullptr);

  EXPECT_TRUE(w.Tile(0, 0)->IsUnlocked());
  EXPECT_FALSE(w.Tile(2, 0)->IsUnlocked());
  EXPECT_EQ(w.Tile(4, 0)->GetPosTag(), "4_0");
  // The tile open at start was activated by the load, and that must not be reported as an unlock.
  EXPECT_TRUE(w.events.events.empty());
}

TEST(MapManager, RestoresSavedTilesWithoutFeedbackAnalyticsOrAds) {
  WorldFixture w({FirstWorld()});
  // Keys are TILE_ followed by column, row and index in the stack. The save is written before
  // loading because that is when it is read.
  w.dir.Write("World_0.data", R"({"TILE_0_0_0":true,"TILE_6_0_0":true,"TILE_2_0_0":"yes"})");
  w.mapManager->LoadCurrentWorld();

  pellora::Tile* dune = w.Tile(6, 0);
  ASSERT_NE(dune, nullptr);
  EXPECT_TRUE(dune->IsUnlocked());
  EXPECT_FALSE(w.Tile(2, 0)->IsUnlocked()) << "a stored value that is not a boolean counts as locked";
  for (auto* fx : dune->gameObject().GetComponentsInChildren<ManualFeedback>())
    EXPECT_TRUE(fx->pending.empty());
  EXPECT_TRUE(w.events.events.empty());
  EXPECT_TRUE(w.ads.interstitials.empty());
  EXPECT_TRUE(w.mapManager->BiomeTypesOrderedByUnlock().empty()) << "restoring records no biome";
}

TEST(MapManager, ActivatesATileOpenAtStartAndSavedOnlyOnce) {
  WorldFixture w({FirstWorld()});
  w.dir.Write("World_0.data", R"({"TILE_0_0_0":true})");
  w.mapManager->LoadWorld(0);
  auto* recorder = w.Tile(0, 0)->gameObject().GetComponentInChildren<ActivationRecorder>();
  ASSERT_NE(recorder, nullptr);
  // The tile qualifies twice, as open at start and as saved, yet its listeners hear one
  // activation, marked as a restore.
  EXPECT_EQ(recorder->activations, std::vector<bool>{true});
  w.Tile(0, 0)->Activate(false);
  EXPECT_EQ(recorder->activations.size(), 1u) << "an open tile ignores later activations";
  EXPECT_TRUE(w.events.events.empty());
}

TEST(MapManager, OpeningInPlayReportsAndAsksForOneInterstitialAfterTheLastFeedback) {
  WorldFixture w({FirstWorld()});
  w.mapManager->LoadCurrentWorld();
  pellora::Tile* dune = w.Tile(6, 0);
  std::vector<bool> raised;
  // Listeners added after the load see only what happens in play.
  dune->OnActivate.Add([&](bool init) { raised.push_back(init); });

  dune->Activate(false);
  EXPECT_EQ(raised, std::vector<bool>{false});
  ASSERT_EQ(w.events.events.size(), 1u);
  EXPECT_EQ(w.events.events[0].first, "unlock_tile");
  ASSERT_EQ(w.events.events[0].second.size(), 1u);
  EXPECT_EQ(w.events.events[0].second[0].first, "position_tag");
  // The reported tag holds column and row only, without the stack index that the save key carries.
  EXPECT_EQ(std::get<std::string>(w.events.events[0].second[0].second), "6_0");
  EXPECT_EQ(w.mapManager->BiomeTypesOrderedByUnlock(), std::vector<BiomeType>{BiomeType::Sand});

  auto feedbacks = dune->gameObject().GetComponentsInChildren<ManualFeedback>();
  ASSERT_EQ(feedbacks.size(), 3u);
  feedbacks[0]->End();
  feedbacks[1]->End();
  // With two of three feedbacks ended nothing may be requested yet; asking at the first end would
  // put the ad over effects still running.
  EXPECT_TRUE(w.ads.interstitials.empty());
  feedbacks[2]->End();
  // Three feedbacks ended, but there is a single request.
  EXPECT_EQ(w.ads.interstitials, std::vector<float>{60.0f});

  // Saved for the next load, written by the next save.
  EXPECT_TRUE(w.gameDataManager->GetWorldData()->GetBoolOrDefault("TILE_6_0_0", false));
  w.gameDataManager->Save();
  EXPECT_NE(w.dir.Read("World_0.data").find("\"TILE_6_0_0\":true"), std::string::npos);
}

TEST(MapManager, PreActivationMakesALockedTileWalkableButNotVisibleOrInteractable) {
  WorldFixture w({FirstWorld()});
  w.mapManager->LoadCurrentWorld();
  pellora::Tile* deck = w.Tile(1, 1, 1);
  auto colliders = deck->gameObject().GetComponentsInChildren<engine::Collider>();
  ASSERT_EQ(colliders.size(), 2u);
  // Colliders come in authoring order: 0 is the ground on the Walkable layer, 1 the sign on the
  // Interactable layer. Both are off while the tile is locked.
  EXPECT_FALSE(colliders[0]->enabled());
  EXPECT_FALSE(colliders[1]->enabled());
  // Pre-activation switches on the walkable collider alone and leaves the tile locked, so a later
  // Activate still does the full opening.
  deck->PreActivate(false);
  EXPECT_FALSE(deck->IsUnlocked());
  EXPECT_TRUE(colliders[0]->enabled()) << "walkable ground";
  EXPECT_FALSE(colliders[1]->enabled()) << "interactable";
  deck->Activate(false);
  EXPECT_TRUE(colliders[1]->enabled());
  deck->Deactivate();
  EXPECT_FALSE(colliders[0]->enabled());
  // Deactivate only hides the tile in the running scene. The key written by Activate stays true,
  // so the tile would be open again on the next load.
  EXPECT_TRUE(w.gameDataManager->GetWorldData()->GetBoolOrDefault("TILE_1_1_1", false))
      << "deactivation keeps the save";
}

// A hidden tile shows nothing: its particle systems (switched by their objects) and trails are off until
// it opens, and off again when it is deactivated.
TEST(MapManager, ALockedTileHidesItsParticlesAndTrails) {
  const std::string tile = TileJson(
      "Sparkly", 10, 0, 0, "",
      "{\"name\": \"Sparks\", \"components\": [{\"type\": \"ParticleSystem\"}]},"
      "{\"name\": \"Trail\", \"components\": [{\"type\": \"TrailRenderer\"}]}");
  WorldFixture w({WorldJson(0, BiomeGroup("Forest", TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true") + "," + tile))});
  ASSERT_TRUE(w.loadError.empty()) << w.loadError;
  w.mapManager->LoadCurrentWorld();
  pellora::Tile* sparkly = w.Tile(2, 0);
  ASSERT_NE(sparkly, nullptr);
  // The object is kept rather than the particle system, since its active flag is what the tile
  // switches. The trail is switched through its own enabled flag.
  engine::GameObject* sparks = &sparkly->gameObject().transform().Find("Sparks")->gameObject();
  auto* trail = sparkly->gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(sparks->activeSelf());
  EXPECT_FALSE(trail->enabled());
  // A restore has to show the effects just as opening in play does.
  sparkly->Activate(true);
  EXPECT_TRUE(sparks->activeSelf());
  EXPECT_TRUE(trail->enabled());
  sparkly->Deactivate();
  EXPECT_FALSE(sparks->activeSelf());
  EXPECT_FALSE(trail->enabled());
}

TEST(MapManager, RecordsBiomesOnlyInIncreasingOrder) {
  WorldFixture w({FirstWorld()});
  // Without a loaded world the call leaves no record, so the same biome can still be recorded
  // below.
  w.mapManager->CheckForNewBiomeUnlocked(BiomeType::Snow);
  EXPECT_TRUE(w.mapManager->BiomeTypesOrderedByUnlock().empty()) << "not loaded before a world is";
  w.mapManager->LoadCurrentWorld();
  w.mapManager->CheckForNewBiomeUnlocked(BiomeType::Snow);
  // Sand comes before Snow in the biome order, so it is dropped once Snow is recorded. The second
  // Snow is dropped as well, being no later than the last entry, and Western is accepted.
  w.mapManager->CheckForNewBiomeUnlocked(BiomeType::Sand);
  w.mapManager->CheckForNewBiomeUnlocked(BiomeType::Snow);
  w.mapManager->CheckForNewBiomeUnlocked(BiomeType::Western);
  EXPECT_EQ(w.mapManager->BiomeTypesOrderedByUnlock(),
            (std::vector<BiomeType>{BiomeType::Snow, BiomeType::Western}));
  EXPECT_EQ(w.mapManager->GetLastBiomeTypeUnlocked(), BiomeType::Western);
  // The list is stored in the global data, not in a world's store, as names joined by underscores.
  EXPECT_EQ(w.gameDataManager->GetGlobalData().GetString("biome_unlock_list"), "Snow_Western");
}

TEST(MapManager, FirstLaunchLoadsWorldZeroOrTheFirstWorld) {
  {
    // World 0 is listed second on purpose: with nothing saved, ID 0 is preferred over the first
    // position.
    WorldFixture w({SecondWorld(), FirstWorld()});
    w.mapManager->LoadCurrentWorld();
    EXPECT_EQ(w.mapManager->GetCurrentWorldID(), 0);
  }
  {
    // There is no world 0 here, so the first one listed is taken.
    WorldFixture w({SecondWorld()});
    w.mapManager->LoadCurrentWorld();
    EXPECT_EQ(w.mapManager->GetCurrentWorldID(), 7);
    // The store opened is the one of the world laid out, and so is the record.
    EXPECT_EQ(w.gameDataManager->GetCurrentWorldID(-1), 7);
    w.gameDataManager->Save();
    EXPECT_TRUE(w.dir.Exists("World_7.data"));
    EXPECT_FALSE(w.dir.Exists("World_0.data"));
  }
}

TEST(MapManager, ADamagedWorldSaveIsKeptAsideAndWhatCanBeReadIsRestored) {
  WorldFixture w({FirstWorld()});
  // The text breaks off inside the third value. The first two pairs are complete and can be
  // recovered.
  const std::string damaged = R"({"TILE_0_0_0":true,"TILE_2_0_0":true,"TILE_4_0_0":tru)";
  w.dir.Write("World_0.data", damaged);
  // The capture has to exist before the load, which is when the damage is logged.
  engine::LogCapture log;
  w.mapManager->LoadCurrentWorld();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "kept as " + w.dir.File("World_0.data.damaged")));
  // The copy must match the damaged text byte for byte, so nothing is lost when the next save
  // replaces the file.
  EXPECT_EQ(w.dir.Read("World_0.data.damaged"), damaged);
  EXPECT_TRUE(w.Tile(0, 0)->IsUnlocked()) << "open at start";
  EXPECT_TRUE(w.Tile(2, 0)->IsUnlocked()) << "read before the damage";
  EXPECT_FALSE(w.Tile(4, 0)->IsUnlocked()) << "its state was cut short";
}

TEST(MapManager, ChangingWorldReturnsPoolsKeepsTheLeftWorldAndRaisesOnMapLoadedAFrameLater) {
  WorldFixture w({FirstWorld(), SecondWorld()});
  CountingPools pools;
  pools.manager = w.mapManager.get();
  w.container->BindInstance<CountingPools, pellora::IPoolManager>(pools);
  int loaded = 0;
  w.mapManager->OnMapLoaded.Add([&] { ++loaded; });

  w.mapManager->LoadWorld(0);
  // The event waits for the next frame, so code that subscribes or reads the map right after
  // LoadWorld still comes first.
  EXPECT_EQ(loaded, 0);
  w.runtime.Advance(w.runtime.FrameDuration());
  EXPECT_EQ(loaded, 1);
  w.Tile(2, 0)->Activate(false);  // not saved yet when the player leaves

  // A Ref turns false when its object is destroyed, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> oldMap(&w.Map().gameObject());
  w.mapManager->LoadWorld(7);
  // Two loads but one return: the first load had no map to leave. The mapping is cleared once for
  // the same reason.
  EXPECT_EQ(pools.returns, 1);
  EXPECT_TRUE(pools.mapStillThere) << "pools are emptied before the map is destroyed";
  EXPECT_FALSE(oldMap) << "the old map is destroyed at once";
  EXPECT_EQ(w.mapping.clears, 1);
  EXPECT_EQ(w.mapManager->GetCurrentWorldID(), 7);
  EXPECT_NE(w.dir.Read("World_0.data").find("TILE_2_0_0"), std::string::npos)
      << "the left world's store is written";

  w.mapManager->LoadWorld(0);
  // The tile was opened without an explicit save, so this holds only because leaving the world
  // wrote its store.
  EXPECT_TRUE(w.Tile(2, 0)->IsUnlocked());
}

TEST(MapManager, FindsTheSpawnAndTheLastTiles) {
  WorldFixture w({FirstWorld(), SecondWorld()});
  w.mapManager->LoadWorld(0);
  // With no tile saved, the lookup falls back to the tile that holds the SpawnLocation.
  EXPECT_EQ(w.gameDataManager->FetchLastInteractedTile(*w.mapManager), w.Tile(0, 0)) << "the spawn marker";

  w.gameDataManager->SaveLastUnlockedTile(*w.mapManager, *w.Tile(4, 0));
  // The preference key ends with the world ID, 0, and its value is column, row and stack index.
  EXPECT_EQ(engine::platform::Preferences::GetString("Last_Unlocked_Tile_0"), "4_0_0");
  // No interacted tile is saved yet, so the last unlocked one is used ahead of the spawn marker.
  EXPECT_EQ(w.gameDataManager->FetchLastInteractedTile(*w.mapManager), w.Tile(4, 0));
  w.gameDataManager->SaveLastInteractedTile(*w.Tile(1, 1, 1));
  EXPECT_EQ(w.gameDataManager->FetchLastInteractedTile(*w.mapManager), w.Tile(1, 1, 1));
  w.gameDataManager->GetWorldData()->SetString("Last_Interacted_Tile", "9_9_0");
  // A saved tag that matches no tile ends the search with null. It does not fall back to the
  // unlocked tile, although (4, 0) is still saved.
  EXPECT_EQ(w.gameDataManager->FetchLastInteractedTile(*w.mapManager), nullptr)
      << "a tile the map does not have";

  w.mapManager->LoadWorld(7);
  EXPECT_EQ(w.gameDataManager->FetchLastUnlockedTile(*w.mapManager), nullptr) << "no marker, nothing saved";
  // Preferences are reached through static calls and do not belong to the fixture, so they are
  // emptied to keep later tests independent.
  engine::platform::Preferences::DeleteAll();
}

TEST(MapManager, FindsNeighboursAtTheNearestHeight) {
  WorldFixture w({FirstWorld()});
  w.mapManager->LoadCurrentWorld();
  // From (0,0) at height 0 the stacked cell (1,1) gives its floor; from (2,0) the same.
  auto next = w.mapManager->GetNextTiles(*w.Tile(0, 0), pellora::EDirectionHexa::TOP_RIGHT);
  ASSERT_EQ(next.size(), 1u);
  // Seen from height 0, the floor is 0 away and the deck 5.
  EXPECT_EQ(next[0], w.Tile(1, 1, 0));
  // Raised to 4, the middle tile is nearer the deck (5) than the floor (0).
  w.Tile(2, 0)->transform().SetPosition({10, 4, 0});
  next = w.mapManager->GetNextTiles(*w.Tile(2, 0), pellora::EDirectionHexa::TOP_LEFT);
  ASSERT_EQ(next.size(), 1u);
  // The deck is 1 away from height 4 and the floor 4 away, so the same cell now gives the other
  // tile.
  EXPECT_EQ(next[0], w.Tile(1, 1, 1));
  EXPECT_TRUE(w.mapManager->GetNextTiles(*w.Tile(0, 0), pellora::EDirectionHexa::LEFT).empty());
}
