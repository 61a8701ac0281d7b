/*
 * Walks the character through slots that share one crate and checks where the crate hangs after
 * each visit. Entering a slot's area either picks the crate up, which puts the tool away, or drops
 * it, which brings the tool back. What a slot does depends on its pick and drop flags and on
 * whether the character is carrying something. A slot with saving enabled keeps its crate over a
 * restart, while a crate in the character's hands is not kept.
 */
#include <gtest/gtest.h>

#include "FacilitiesFixture.h"
#include "game/facilities/PickableObject.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/unlock/InteractableArea.h"

using namespace facilities_test;
using pellora::PickableObject;
using pellora::PickableObjectSlot;

namespace {

// A slot object: its area (activated with its tile) and the slot, which shares the crate resting in Origin.
std::string Slot(const std::string& name, const std::string& flags, const std::string& children = "") {
  // These objects are written directly into the world, so the path starts at the biome and runs
  // through the tile, unlike the paths inside templates.
  const std::string self = "{\"component\": \"Forest/Start/" + name + "\", \"type\": \"InteractableArea\"}";
  // Every slot built here links the same crate at its place in Origin, also the slots that start
  // empty. `flags` is followed by a closing brace and preceded by a comma, so it must hold at
  // least one member. `children` is filled for Origin alone, which is where the crate rests at
  // first.
  return "{\"name\": \"" + name +
         "\", \"position\": [3, 0, 0], \"components\": [{\"type\": \"PickableObjectSlot\", " +
         "\"interactableArea\": " + self + ", " +
         "\"pickableObject\": {\"component\": \"Forest/Start/Origin/Crate\", \"type\": "
         "\"PickableObject\"}, " +
         flags +
         "}, {\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}, {\"type\": "
         "\"ActivateInteractableAreaOnTile\", " +
         "\"interactableArea\": " + self + "}]" +
         (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

// Origin only gives. Delivery and Ghost only take, and of the two just Delivery saves. Broken has
// an area but no object link.
struct CarryFixture : FacilitiesFixture {
  CarryFixture()
      : FacilitiesFixture(
            "",
            Slot(
                "Origin", "\"enableDrop\": false",
                R"({"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "PickableObject"}]})") +
                "," + Slot("Delivery", "\"enablePick\": false, \"enableSave\": true") + "," +
                Slot("Ghost", "\"enablePick\": false") + "," +
                R"({"name": "Broken", "components": [{"type": "PickableObjectSlot",
                                  "interactableArea": {"component": "Forest/Start/Broken", "type": "InteractableArea"}},
                                  {"type": "InteractableArea"}, {"type": "MappedObject"}]})") {}
  PickableObjectSlot& SlotNamed(const std::string& name) { return *Find<PickableObjectSlot>(name); }
  // In a slot of the map, or on the character.
  PickableObject& Crate() {
    // A carried crate has left the map and hangs under the player, so the search goes on there
    // when the map has none.
    if (PickableObject* crate = Find<PickableObject>("Crate")) return *crate;
    return *player->gameObject().GetComponentInChildren<PickableObject>(true);
  }
  // Walks in and straight out again, so each visit is complete and the next slot starts fresh.
  void Enter(const std::string& name) {
    SlotNamed(name).Area()->OnEnter();
    SlotNamed(name).Area()->OnExit();
  }
  // Asks the character's slot and not the crate, so it also shows when something was left hanging
  // there.
  bool Carrying() const { return player->PickableSlot()->childCount() > 0; }
};

}  // namespace

TEST(PickableObjectSlot, CarriesTheObjectFromItsSlotToAnEmptyOneAndKeepsItThere) {
  CarryFixture w;
  ASSERT_EQ(w.loadError, "");
  w.Load();
  ASSERT_TRUE(w.SlotNamed("Origin").Area()->IsActive());
  EXPECT_FALSE(w.SlotNamed("Origin").IsEmpty());
  EXPECT_TRUE(w.SlotNamed("Delivery").IsEmpty());
  // The handlers capture these counters by reference and count one pick and one drop, so a pick or
  // drop reported twice would show.
  int picks = 0, drops = 0;
  w.SlotNamed("Origin").OnPick.Add([&](bool) { ++picks; });
  w.SlotNamed("Delivery").OnDrop.Add([&](bool) { ++drops; });

  w.Enter("Origin");
  EXPECT_TRUE(w.Crate().Picked());
  EXPECT_TRUE(w.Carrying());
  EXPECT_FALSE(w.Holder().IsVisible()) << "the tool is put away";
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(w.SlotNamed("Origin").IsEmpty());

  // Through the holding slot again while carrying: nothing changes.
  w.Enter("Origin");
  // Origin has dropping disabled, so the crate stays with the character although its own slot is
  // now free.
  EXPECT_TRUE(w.Carrying());

  w.Enter("Delivery");
  EXPECT_FALSE(w.Crate().Picked());
  EXPECT_TRUE(w.Crate().transform().IsChildOf(w.SlotNamed("Delivery").transform()));
  // 0.5 is the height written for the crate inside Origin; the drop reuses that local position
  // under the new slot.
  EXPECT_FLOAT_EQ(w.Crate().transform().localPosition().y, 0.5f) << "placed as it rested in its first slot";
  EXPECT_TRUE(w.Holder().IsVisible());
  EXPECT_EQ(drops, 1);

  // A slot that only takes never gives it back; another slot that takes finds nothing to take.
  w.Enter("Delivery");
  // The character arrives here with empty hands. Ghost links the same crate but must not pull it
  // out of Delivery.
  w.Enter("Ghost");
  EXPECT_FALSE(w.Crate().Picked());
  EXPECT_TRUE(w.Crate().transform().IsChildOf(w.SlotNamed("Delivery").transform()));
}

TEST(PickableObjectSlot, ADeliveredObjectIsInItsSlotAfterARestartAndNothingIsCarried) {
  CarryFixture w;
  w.Load();
  w.Enter("Origin");
  w.Enter("Delivery");
  // The default is true, so a key that was never written would fail the check. False means the
  // slot holds its object.
  EXPECT_FALSE(
      w.gameDataManager->GetWorldData()->GetBoolOrDefault("TILE_0_0_0_PickableObjectSlot_IsEmpty", true));

  w.Rebuild();
  w.Load();
  // The reloaded world places the crate in Origin again, so it is the saved state that moves it to
  // Delivery.
  EXPECT_TRUE(w.Crate().transform().IsChildOf(w.SlotNamed("Delivery").transform()));
  EXPECT_TRUE(w.SlotNamed("Origin").IsEmpty());
  EXPECT_FALSE(w.Crate().Picked());
  EXPECT_FALSE(w.Carrying());
  EXPECT_TRUE(w.Holder().IsVisible());
}

TEST(PickableObjectSlot, TheCharacterPutsTheObjectAwayWhenTheMapGoes) {
  CarryFixture w;
  w.Load();
  w.Enter("Origin");
  ASSERT_TRUE(w.Carrying());
  // The crate was authored in the map but now hangs under the player, so destroying the map does
  // not remove it by itself. The frame that follows gives the character the chance to clear its
  // slot and show the tool again.
  w.runtime.DestroyImmediate(&w.mapManager->CurrentMap()->gameObject());
  w.runtime.Advance(0.1);
  EXPECT_EQ(w.player->PickableSlot()->childCount(), 0);
  EXPECT_TRUE(w.Holder().IsVisible());
}

TEST(PickableObjectSlot, ASlotWithoutAnObjectIsOff) {
  CarryFixture w;
  w.Load();
  PickableObjectSlot& broken = w.SlotNamed("Broken");
  // Called on the slot directly: Broken has no component that activates its area with the tile.
  // Without an object to pick, the call must change nothing.
  broken.OnAreaEntered();
  EXPECT_FALSE(w.Crate().Picked());
}
