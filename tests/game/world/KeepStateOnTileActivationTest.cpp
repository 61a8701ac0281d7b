/*
 * Loads a world with a locked tile, opens it, and checks that a collider authored disabled stays
 * off while a plain collider on the same tile is switched on. The check is made once for opening
 * in play and once for a tile restored from the save.
 */
#include "game/world/KeepStateOnTileActivation.h"

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"

using namespace world_test;

TEST(KeepStateOnTileActivation, AColliderAuthoredDisabledStaysDisabledWhenItsTileOpens) {
  const std::string tiles =
      TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true") + "," +
      TileJson("Gate", 10, 0, 0, "",
               "{\"name\": \"Ground\", \"layer\": \"Walkable\", \"components\": [{\"type\": \"BoxCollider\"}]},"
               "{\"name\": \"Barrier\", \"components\": [{\"type\": \"BoxCollider\", \"enabled\": false},"
               " {\"type\": \"KeepStateOnTileActivation\"}]}");
  WorldFixture w({WorldJson(0, BiomeGroup("Forest", tiles))});
  ASSERT_EQ(w.loadError, "");
  w.mapManager->LoadCurrentWorld();
  // Neighbours along a row are two columns apart, so the gate authored at x = 10 is cell (2, 0).
  pellora::Tile* gate = w.Tile(2, 0);
  ASSERT_NE(gate, nullptr);
  ASSERT_FALSE(gate->IsUnlocked());
  auto* ground = gate->gameObject().transform().Find("Ground")->gameObject().GetComponent<engine::Collider>();
  auto* barrier = gate->gameObject().transform().Find("Barrier")->gameObject().GetComponent<engine::Collider>();
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(barrier, nullptr);

  gate->Activate(false);
  EXPECT_TRUE(ground->enabled());
  EXPECT_FALSE(barrier->enabled());

  // The same on a restore of the saved state.
  w.gameDataManager->Save();
  w.Rebuild();
  w.mapManager->LoadCurrentWorld();
  // The world has been built anew, so the tile and its collider are looked up again instead of
  // reusing the earlier pointers.
  gate = w.Tile(2, 0);
  ASSERT_TRUE(gate->IsUnlocked());
  barrier = gate->gameObject().transform().Find("Barrier")->gameObject().GetComponent<engine::Collider>();
  EXPECT_FALSE(barrier->enabled());
}
