/*
 * Fixes the exact strings and files that game progress is stored under: tile, zone and upgrade
 * tags, world files, and keys in the global file. A changed tag or key would no longer match data
 * already saved. The tests that check files create a temporary folder before the data manager, so
 * the folder outlives it, and read the written text back directly.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/world/TileHexa.h"

using namespace world_test;
using pellora::BiomeType;
using pellora::GameDataManager;

namespace {
std::string Tiles() {
  // A and B share cell (3, 5), from x 15 and z 50, and differ in y alone, which gives heights 0
  // and 1. C covers negative coordinates at cell (-3, -1).
  return WorldJson(0, BiomeGroup("Forest", TileJson("A", 15, 0, 50) + "," + TileJson("B", 15, 3, 50) + "," +
                                               TileJson("C", -15, 0, -10)));
}
}  // namespace

TEST(GameDataManager, TagsAreBuiltFromGridPositionAndHeight) {
  WorldFixture w({Tiles()});
  ASSERT_EQ(w.loadError, "");
  w.mapManager->LoadWorld(0);
  ASSERT_NE(w.Tile(3, 5, 1), nullptr);
  ASSERT_NE(w.Tile(-3, -1, 0), nullptr);
  const pellora::Tile& low = *w.Tile(3, 5, 0);
  const pellora::Tile& high = *w.Tile(3, 5, 1);
  const pellora::Tile& negative = *w.Tile(-3, -1, 0);
  struct Case {
    std::string got, expected;
  };
  // GetTileTagWithHeight writes the height even when it is 0, while GetZoneTag adds it for the
  // upper tile but not for the one at height 0. The 2 in the zone tags is the number of LEFT.
  const Case cases[] = {
      {GameDataManager::GetTileTag(low), "TILE_3_5"},
      {GameDataManager::GetTileTagWithHeight(low), "TILE_3_5_0"},
      {GameDataManager::GetTileTagWithHeight(high), "TILE_3_5_1"},
      {GameDataManager::GetZoneTag(low, pellora::EDirectionHexa::LEFT), "TILE_3_5_2"},
      {GameDataManager::GetZoneTag(high, pellora::EDirectionHexa::LEFT), "TILE_3_5_2_1"},
      {pellora::MapHelper::GetUpgradeTag(negative, 1), "UPGRADE_-3_-1__1"},
      {GameDataManager::SerializeTile(high), "3_5_1"},
      {negative.GetPosTag(), "-3_-1"},
      {negative.GetTileData()->DataManagerKey(), "TILE_-3_-1_0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);

  // The minus sign belongs to the number and does not separate parts.
  EXPECT_EQ(GameDataManager::ParseSerializedTile("-3_5_1"), std::make_pair(glm::ivec2(-3, 5), 1));
  // Covers empty text, too few and too many parts, a part that is no number, and an empty part in
  // the middle or at the end.
  for (const char* bad : {"", "3_5", "3_5_1_2", "a_5_1", "3__1", "3_5_"}) {
    EXPECT_FALSE(GameDataManager::ParseSerializedTile(bad).has_value()) << bad;
  }
}

TEST(GameDataManager, WorldFilesExistOnlyOnceSomethingWasWritten) {
  testing_support::TempDir dir;
  GameDataManager data;
  EXPECT_EQ(data.GetWorldData(), nullptr);
  // The argument is the fallback, returned while no current world is recorded; after 2 is recorded
  // it is ignored.
  EXPECT_EQ(data.GetCurrentWorldID(4), 4);
  data.SetCurrentWorldIDAndFetchData(2);
  EXPECT_EQ(data.GetCurrentWorldID(4), 2) << "the record is written at once";
  data.Save();
  // World 2 is current but holds no values, so saving creates no file for it.
  EXPECT_FALSE(data.IsWorldDataAvailable(2));
  data.GetWorldData()->SetBool("TILE_0_0_0", true);
  data.Save();
  EXPECT_TRUE(data.IsWorldDataAvailable(2));
  EXPECT_TRUE(dir.Exists("World_2.data"));

  // Leaving a world writes what the periodic save has not written yet.
  data.GetWorldData()->SetBool("TILE_2_0_0", true);
  // No Save call comes before this: switching worlds itself must write TILE_2_0_0, and world 3
  // then starts without world 2's keys.
  data.SetCurrentWorldIDAndFetchData(3);
  EXPECT_EQ(dir.Read("World_2.data"), R"({"TILE_0_0_0":true,"TILE_2_0_0":true})");
  EXPECT_FALSE(data.GetWorldData()->Contains("TILE_0_0_0"));
}

TEST(GameDataManager, GlobalKeys) {
  testing_support::TempDir dir;
  GameDataManager data;
  data.OnEndWorld(3);
  EXPECT_EQ(dir.Read("game_global_data.data"), R"({"End_World_3":true})");
  dir.Write("game_global_data.data", "{}");  // a second write would show
  data.OnEndWorld(3);
  EXPECT_EQ(dir.Read("game_global_data.data"), "{}");

  data.SavePowerup("SpeedBoost", 12.5f);
  // The name is lowercased for the key, and the file is updated without a call to Save. The text
  // is searched, not compared whole, as the file can hold other keys.
  EXPECT_NE(dir.Read("game_global_data.data").find("\"speedboost_duration\":12.5"), std::string::npos);
  EXPECT_FLOAT_EQ(data.LoadPowerup("SpeedBoost"), 12.5f);
  // A powerup that was never saved loads as 0.
  EXPECT_FLOAT_EQ(data.LoadPowerup("Magnet"), 0.0f);

  EXPECT_EQ(data.GetLastEquipedSkin(), "default");
  EXPECT_EQ(data.GetSkinLockState("cat"), pellora::PlayerSkinLockState::Locked);
  data.SaveSkinLockState("cat", pellora::PlayerSkinLockState::Owned);
  // The state is stored as the enumerator's name, not its number, under the skin's name plus a
  // suffix.
  EXPECT_EQ(data.GetGlobalData().GetString("cat_Lock_State"), "Owned");
  EXPECT_EQ(data.GetSkinLockState("cat"), pellora::PlayerSkinLockState::Owned);
  EXPECT_FALSE(data.GetPowerupUnlockedGlobalState());
}

TEST(GameDataManager, BiomeListKeepsKnownNamesInOrder) {
  testing_support::TempDir dir;
  GameDataManager data;
  EXPECT_TRUE(data.LoadBiomeListOrderedByUnlock().empty());
  // Names are split at underscores. The unknown one in the middle is dropped without losing Snow
  // after it.
  data.GetGlobalData().SetString("biome_unlock_list", "Forest_Unknown_Snow");
  EXPECT_EQ(data.LoadBiomeListOrderedByUnlock(),
            (std::vector<BiomeType>{BiomeType::Forest, BiomeType::Snow}));
  // Saving replaces the stored list instead of adding to it, so Snow and the unknown name are
  // gone.
  data.SaveBiomeListOrderedByUnlock({BiomeType::Forest, BiomeType::Sand});
  EXPECT_EQ(data.GetGlobalData().GetString("biome_unlock_list"), "Forest_Sand");
}
