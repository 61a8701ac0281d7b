/*
 * Checks a zone that collects a currency and then plays a scenario, across part payments and
 * restarts. A helper drives it: paying fills the wallet, enters the zone, lets time pass, lands
 * the flights and leaves; quitting flushes the world data, rebuilds the services and loads again.
 * East has to be activated before the zone can take wood. A live payment plays the scenario with
 * its wait, while a zone found paid at load goes straight to the end state.
 */
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/Scenario.h"
#include "game/progression/UnlockEventZone.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/unlock/InteractableArea.h"

using namespace progression_test;

namespace {

// Start (0,0) open, East (2,0) carrying a bridge event zone for 10 wood whose scenario shows the bridge,
// waits a second and opens Far (4,0).
std::string BridgeWorld() {
  // The one-second delay keeps Far closed after the payment, which gives a test the moment to quit
  // in the middle of the scenario.
  const std::string zone =
      R"({"name": "Bridge", "components": [
            {"type": "UnlockEventZone", "m_ObjectiveLabelTemplate": {"template": "Label"}, "m_Tag": "bridge",
             "m_Currencies": [{"currency": {"asset": "Wood"}, "amount": 10}],
             "m_Scenario": {"component": "Forest/East/Story", "type": "Scenario"}},
            {"type": "InteractableArea"}, {"type": "MappedObject"}, {"type": "ManualFlight"},
            {"type": "MeshRenderer", "mesh": "Cube"}]},
         {"name": "Story", "components": [{"type": "Scenario"}, {"type": "RecordingStep", "label": "show"},
            {"type": "ScenarioDelay", "m_DelayInSeconds": 1},
            {"type": "ScenarioUnlockTiles", "m_Tiles": [{"component": "Forest/Far", "type": "TileHexa"}]}]})";
  const std::string tiles = world_test::TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true") + "," +
                            world_test::TileJson("East", 10, 0, 0, "", zone) + "," +
                            world_test::TileJson("Far", 20, 0, 0);
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles));
}

// Looks the zone and its marking up on each call rather than keeping them, because Quit destroys
// the map they belong to.
struct Bridge {
  ProgressionFixture& w;
  pellora::UnlockEventZone* Zone() const { return w.Get<pellora::UnlockEventZone>("Forest/East/Bridge"); }
  engine::MeshRenderer* Marking() const { return w.Get<engine::MeshRenderer>("Forest/East/Bridge"); }
  // The player stands in the zone with `wood` until every flight has landed, then leaves.
  void Pay(float wood) const {
    // Sets the wallet rather than adding to it, so Pay(20) after Pay(4) starts from 20.
    w.wood->SetCurrency(wood);
    Zone()->Area()->OnEnter();
    w.runtime.Advance(1.0);
    // Landing comes after the advance, so when it completes the price the scenario has just begun
    // and none of its delay has passed.
    unlock_test::UnlockFixture::Flight(*Zone()).LandAll();
    Zone()->Area()->OnExit();
  }
  void Quit() const {
    // What quitting saves (the save manager is not part of this fixture).
    w.gameDataManager->GetWorldData()->Flush();
    w.Rebuild();
    w.Load();
  }
};

}  // namespace

TEST(UnlockEventZone, OpensWithItsTileAndResumesAPartPaymentAfterARestart) {
  ProgressionFixture w({BridgeWorld()});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  Bridge bridge{w};
  ASSERT_NE(bridge.Zone(), nullptr);
  EXPECT_FALSE(bridge.Zone()->IsActive()) << "its tile is closed";

  w.Tile(2)->Activate(false);
  EXPECT_TRUE(bridge.Zone()->IsActive());
  EXPECT_TRUE(bridge.Marking()->enabled());
  bridge.Pay(4);
  EXPECT_FALSE(bridge.Zone()->IsUnlocked());
  // The key is made of the tile's coordinates, the zone's tag and the currency's name; the price
  // is stored beside the part paid.
  EXPECT_FLOAT_EQ(w.gameDataManager->GetWorldData()->GetFloat("TILE_2_0_EVENT_bridge__Wood"), 4);
  EXPECT_FLOAT_EQ(w.gameDataManager->GetWorldData()->GetFloat("TILE_2_0_EVENT_bridge__Wood_Objective"), 10);

  bridge.Quit();
  ASSERT_TRUE(w.Tile(2)->IsUnlocked());
  ASSERT_TRUE(bridge.Zone()->IsActive()) << "restored with its tile";
  EXPECT_FLOAT_EQ(bridge.Zone()->CurrencyObjectives()[0].currentAmount, 4) << "the part paid is kept";
  // Neither a part payment nor restoring one may run the scenario.
  EXPECT_TRUE(StepLog().empty());

  bridge.Pay(20);
  // 10 less the 4 already paid leaves 6, and 20 - 6 = 14.
  EXPECT_FLOAT_EQ(w.wood->Value(), 14) << "only the 6 still owed are taken";
  EXPECT_TRUE(bridge.Zone()->IsUnlocked());
  EXPECT_FALSE(bridge.Zone()->IsActive());
  EXPECT_FALSE(bridge.Marking()->enabled());
  // The delay after the "show" step is still waiting, and it would not log a line anyway.
  ASSERT_EQ(StepLog().size(), 1u);
  EXPECT_EQ(StepLog()[0].what, "play");
  // The recorder outlives the restart, so this counts both payments: the unfinished one gave no
  // haptic.
  EXPECT_EQ(w.haptics.played.size(), 1u);
}

TEST(UnlockEventZone, AScenarioInterruptedByAQuitResumesToItsEndStateOnTheNextLaunch) {
  ProgressionFixture w({BridgeWorld()});
  ASSERT_EQ(w.loadError, "");
  w.Load();
  Bridge bridge{w};
  w.Tile(2)->Activate(false);
  bridge.Pay(10);
  ASSERT_TRUE(bridge.Zone()->IsUnlocked());
  EXPECT_FALSE(w.Tile(4)->IsUnlocked()) << "the scenario still waits when the player quits";

  // The log and the recorders keep their entries through Quit; emptied here, they show just what
  // the restore does.
  StepLog().clear();
  w.events.events.clear();
  w.haptics.played.clear();
  bridge.Quit();
  EXPECT_TRUE(bridge.Zone()->IsUnlocked()) << "found paid at load";
  EXPECT_FALSE(bridge.Zone()->IsActive());
  ASSERT_EQ(StepLog().size(), 1u);
  EXPECT_EQ(StepLog()[0].what, "end") << "its scenario is restored, not replayed";
  // Load advances a single frame, so Far can be open here only if the one-second delay was
  // skipped.
  EXPECT_TRUE(w.Tile(4)->IsUnlocked()) << "the tile the scenario opens is open at once";
  EXPECT_EQ(w.Events("unlock_tile"), 0);
  EXPECT_TRUE(w.haptics.played.empty());

  // A second restart: the same outcome, and the tile is now saved open.
  bridge.Quit();
  EXPECT_TRUE(w.Tile(4)->IsUnlocked());
  EXPECT_EQ(w.Events("unlock_tile"), 0);
}
