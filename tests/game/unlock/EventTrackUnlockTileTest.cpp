/*
 * Checks that a tile carrying an EventTrackUnlockTile sends its milestone event when it is opened
 * in play, and stays silent when it is open at start or restored from a save. Each case builds its
 * own world, opens the tracked tile, stores the world data, rebuilds and loads again.
 */
#include <gtest/gtest.h>

#include "UnlockFixture.h"
#include "game/unlock/EventTrackUnlockTile.h"

using namespace unlock_test;

namespace {

// The tracker is a component of a child object named Milestone, not of the tile itself.
std::string TrackedTile(const std::string& name, float x, const std::string& flags, const std::string& type) {
  return world_test::TileJson(
      name, x, 0, 0, flags,
      R"({"name": "Milestone", "components": [{"type": "EventTrackUnlockTile", "m_TileType": ")" + type +
          "\"}]}");
}

}  // namespace

TEST(EventTrackUnlockTile, SendsEachMilestoneForATileOpenedInPlayAndNeverForARestoredOne) {
  struct Case {
    const char* type;
    const char* event;
    bool hasPositionTag;
  };
  for (const Case& c :
       {Case{"FIRST_TILE", "unlock_first_tile", false}, Case{"DISCOVER_BIOME", "discover_biome", true},
        Case{"END_WORLD", "end_world", false}}) {
    SCOPED_TRACE(c.type);
    // East at x 10 is the tile opened by hand and is reached as Tile(2). Open carries the same
    // tracker but is unlocked at start, so it covers the silent case.
    const std::string tiles = world_test::TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true") + "," +
                              TrackedTile("East", 10, "", c.type) + "," +
                              TrackedTile("Open", 20, "\"m_UnlockAtStart\": true", c.type);
    UnlockFixture w({world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles))});
    ASSERT_EQ(w.loadError, "");
    w.mapManager->LoadCurrentWorld();
    EXPECT_TRUE(w.events.events.empty()) << "a tile open at start sends nothing";

    w.Tile(2)->Activate(false);
    std::vector<std::pair<std::string, pellora::EventProperties>> milestones;
    // Opening a tile in play can send other events as well, so the milestone is picked out by
    // name.
    for (const auto& e : w.events.events)
      if (e.first == c.event) milestones.push_back(e);
    ASSERT_EQ(milestones.size(), 1u);
    if (c.hasPositionTag) {
      ASSERT_EQ(milestones[0].second.size(), 1u);
      EXPECT_EQ(milestones[0].second[0].first, "position_tag");
      EXPECT_EQ(std::get<std::string>(milestones[0].second[0].second), "2_0");
    } else {
      EXPECT_TRUE(milestones[0].second.empty());
    }
    // The store has to be flushed before the rebuild, because the reloaded world must find the
    // tile unlocked in its save.
    w.gameDataManager->GetWorldData()->Flush();

    w.events.events.clear();
    w.Rebuild();
    w.mapManager->LoadCurrentWorld();
    ASSERT_TRUE(w.Tile(2)->IsUnlocked());
    EXPECT_TRUE(w.events.events.empty()) << "restored tiles never send the milestones";
  }
}
