/*
 * Checks which worlds the selector offers, what pressing one does, and how a change of world runs
 * behind a cover. The fixture builds four one-tile worlds and an inactive interface with an item
 * per world, then injects it and switches it on. The tests load worlds through the map manager,
 * open the popup, let it fade in and press item buttons directly. Without a cover the new world
 * loads inside the press; with one, the load waits until the screen is fully covered, so that test
 * steps frame by frame.
 */
#include "game/ui/PopupChangeWorld.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupChangeWorldItem.h"
#include "game/ui/WorldChangeCover.h"
#include "game/world/WorldData.h"
#include "game/world/WorldFixture.h"

using namespace world_test;
using pellora::PopupChangeWorld;
using pellora::PopupChangeWorldItem;
using pellora::WorldChangeCover;

namespace {

// The world has a single tile, unlocked from the start, so it can be laid out without any
// progress.
std::string OneTileWorld(int id) {
  return WorldJson(id, BiomeGroup("Forest", TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true")));
}

// Worlds 0 to 3 and a selector with one item per world, in id order; `withCover`: and the cover of a
// world change over them.
struct SelectorFixture {
  WorldFixture w{{OneTileWorld(0), OneTileWorld(1), OneTileWorld(2), OneTileWorld(3)}};
  PopupChangeWorld* popup = nullptr;
  WorldChangeCover* cover = nullptr;
  std::vector<PopupChangeWorldItem*> items;

  explicit SelectorFixture(bool withCover = false) {
    // Kept inactive while it is built, so no component wakes before its fields and injected
    // services are in place.
    engine::GameObject* root = w.scene->CreateGameObject("Interface", nullptr, false);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* popupObject = w.scene->CreateGameObject("PopupChangeWorld", root);
    popupObject->AddComponent<engine::RectTransform>();
    popup = popupObject->AddComponent<PopupChangeWorld>();
    // Tests use the world id as an index into the items, which holds only while the assets come
    // back in id order.
    for (pellora::WorldData* world : w.content.AssetsOfType<pellora::WorldData>()) {
      engine::GameObject* o = w.scene->CreateGameObject("Item" + std::to_string(world->ID()), popupObject);
      o->AddComponent<engine::RectTransform>();
      o->AddComponent<engine::Image>();
      auto* item = o->AddComponent<PopupChangeWorldItem>();
      item->button = o->AddComponent<engine::Button>();
      // Pairs each look's name with the item field it belongs to, so one loop can create the child
      // and store it through the member pointer.
      for (auto [look, field] : {std::pair{"Selected", &PopupChangeWorldItem::selected},
                                 std::pair{"Enabled", &PopupChangeWorldItem::enabled},
                                 std::pair{"Disabled", &PopupChangeWorldItem::disabled}}) {
        item->*field = w.scene->CreateGameObject(look, o);
      }
      item->worldData = world;
      items.push_back(item);
      popup->items.push_back(item);
    }
    // Created after the popup, the cover is a later sibling and lies above it, where it can catch
    // touches meant for the items.
    if (withCover) {
      engine::GameObject* o = w.scene->CreateGameObject("WorldChangeCover", root);
      o->AddComponent<engine::RectTransform>();
      o->AddComponent<engine::CanvasGroup>();
      o->AddComponent<engine::Image>();
      cover = o->AddComponent<WorldChangeCover>();
    }
    w.container->InjectGameObject(*root);
    root->SetActive(true);
    interface = root;
  }
  // The interface goes before the services it was given, as the game scene's does.
  ~SelectorFixture() { w.runtime.DestroyImmediate(interface); }
  engine::GameObject* interface = nullptr;
  // Position in the result is the world id: {true, false, true, false} means worlds 0 and 2 can be
  // chosen.
  std::vector<bool> Enabled() const {
    std::vector<bool> out;
    for (const PopupChangeWorldItem* item : items) out.push_back(item->IsEnabled());
    return out;
  }
};

TEST(PopupChangeWorld, EnablesTheCurrentWorldThePlayedOnesAndOnRequestTheNext) {
  SelectorFixture f;
  f.w.mapManager->LoadWorld(0);
  // Going from 0 to 2 leaves world 0 as played and world 1 untouched, so the test can tell
  // "played" from "has a lower id".
  f.w.mapManager->LoadWorld(2);
  ASSERT_EQ(f.w.mapManager->GetCurrentWorldID(), 2);

  f.popup->Open(false);
  EXPECT_EQ(f.Enabled(), (std::vector<bool>{true, false, true, false})) << "world 0 was played, world 2 is here";
  EXPECT_TRUE(f.items[2]->IsSelected());
  EXPECT_TRUE(f.items[2]->selected->activeSelf());
  EXPECT_FALSE(f.items[1]->enabled->activeSelf());
  EXPECT_TRUE(f.items[1]->disabled->activeSelf());
  EXPECT_TRUE(f.popup->IsVisible());

  // At a world's end the world after it opens, though nobody has played it yet.
  f.popup->Open(true);
  // The current world is 2, so the request adds 3. World 1 stays disabled although its id is
  // lower, because it was never played.
  EXPECT_EQ(f.Enabled(), (std::vector<bool>{true, false, true, true}));
  // Offering a world must not create saved data for it, or it would count as played from then on.
  EXPECT_FALSE(f.w.gameDataManager->IsWorldDataAvailable(3));
}

TEST(PopupChangeWorld, PressingAnotherWorldLoadsItAndClosesOnceItIsLaidOut) {
  SelectorFixture f;
  f.w.mapManager->LoadWorld(0);
  f.popup->Open(true);
  f.w.runtime.Advance(0.5);
  // Asserted first, since a press on a popup that is still fading in would prove nothing.
  ASSERT_TRUE(f.popup->Group()->interactable);

  // With no cover the load happens within this call, so the world id has changed before any frame
  // runs.
  f.items[1]->button->Press();
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 1);
  EXPECT_TRUE(f.popup->IsVisible()) << "closed only when the new map reports it is loaded";
  f.w.runtime.Advance(0.1);
  EXPECT_FALSE(f.popup->IsVisible());

  // The world the player is in only closes the selector.
  f.popup->Open(false);
  f.w.runtime.Advance(0.5);
  // World 1 is the current one by now, so this press loads nothing and the popup closes without
  // waiting for a map.
  f.items[1]->button->Press();
  EXPECT_FALSE(f.popup->IsVisible());
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 1);
}

TEST(PopupChangeWorld, AnotherWorldIsLaidOutBehindTheCoverAndASecondPressMeanwhileIsRefused) {
  SelectorFixture f(true);
  f.w.mapManager->LoadWorld(0);
  f.popup->Open(true);
  f.w.runtime.Advance(0.5);
  const double frame = f.w.runtime.FrameDuration();

  f.items[1]->button->Press();
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 0) << "the old world stays while the screen fades";
  EXPECT_TRUE(f.cover->IsTravelling());
  EXPECT_TRUE(f.cover->Group()->blocksRaycasts) << "every touch lands on the cover meanwhile";
  // Pressed directly and not through a touch, so the cover's blocking of raycasts cannot be what
  // turns it down; the travel under way must.
  f.items[2]->button->Press();

  // Fully covered first, and for a frame drawn so, before the new world is laid out.
  int frames = 0;
  // The limit of 100 frames makes a cover that never closes fail the assertion below instead of
  // hanging the test.
  while (!f.cover->IsCovering() && frames < 100) {
    f.w.runtime.Advance(frame);
    ++frames;
  }
  ASSERT_TRUE(f.cover->IsCovering());
  EXPECT_FLOAT_EQ(f.cover->Group()->alpha(), 1.0f);
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 0);
  // The loop stopped on the first covered frame with world 0 still loaded; the load belongs to
  // this next frame.
  f.w.runtime.Advance(frame);
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 1) << "the first press's world, not the refused one's";
  EXPECT_TRUE(f.cover->IsCovering());
  f.w.runtime.Advance(frame);
  EXPECT_FALSE(f.popup->IsVisible()) << "the selector closes behind the cover once the map is laid out";

  // It settles, fades out on the new world, and takes the next travel.
  f.w.runtime.Advance(1.0);
  EXPECT_FALSE(f.cover->IsCovering());
  EXPECT_FALSE(f.cover->IsTravelling());
  EXPECT_FLOAT_EQ(f.cover->Group()->alpha(), 0.0f);
  EXPECT_FALSE(f.cover->Group()->blocksRaycasts);
  // A second trip, to world 2, shows that the finished one and the refused press left nothing
  // behind that blocks travel.
  f.popup->Open(true);
  f.w.runtime.Advance(0.5);
  f.items[2]->button->Press();
  f.w.runtime.Advance(1.0);
  EXPECT_EQ(f.w.mapManager->GetCurrentWorldID(), 2);
}

}  // namespace
