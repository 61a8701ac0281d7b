/*
 * Tests choosing a skin: the button that appears once there is a choice, the drawer it opens, and
 * the slots inside. The fixture wakes a player with a skin manager first, then an interface whose
 * popup makes its slots from a template. Tests grant skins through the manager, wait for the
 * button to fade in, press it and measure the drawer or press a slot. Sizes and scales change over
 * time, so the runtime is advanced before they are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/FSMManager.h"
#include "game/player/PlayerSkinManager.h"
#include "game/player/PlayerSkinSO.h"
#include "game/ui/ButtonSkinSlot.h"
#include "game/ui/ButtonSkinView.h"
#include "game/ui/PopupSkinView.h"
#include "game/world/GameDataManager.h"
#include "support/TempDir.h"

using pellora::PopupSkinView;

namespace {

struct Drawer {
  testing_support::TempDir dir;
  // The skin manager keeps pointers to these, so they are declared before the runtime and outlive
  // the player.
  pellora::PlayerSkinSO so[3];
  pellora::GameDataManager data;
  pellora::FSMManager phases;
  engine::Runtime runtime;
  engine::di::Container container;
  // Builds one slot each time the popup needs one. The slot's button field is set here because the
  // popup has only the template to go by.
  engine::FunctionTemplate slot{"SkinSlot", [](engine::GameObject& o) {
                                  o.AddComponent<engine::RectTransform>();
                                  o.AddComponent<engine::Image>();
                                  auto* s = o.AddComponent<pellora::ButtonSkinSlot>();
                                  s->button = o.AddComponent<engine::Button>();
                                }};
  pellora::PlayerSkinManager* skins = nullptr;
  PopupSkinView* popup = nullptr;
  pellora::ButtonSkinView* button = nullptr;
  engine::RectTransform* drawer = nullptr;

  Drawer() {
    const char* ids[] = {"default", "ranger", "miner"};
    for (int i = 0; i < 3; ++i) so[i].SkinId = ids[i];
    // Only this skin is owned at the start, so a test begins with nothing to choose from.
    so[0].OwnedByDefault = true;
    container.BindInstance<pellora::GameDataManager>(data);
    container.BindInstance<pellora::FSMManager>(phases);
    engine::Scene& scene = runtime.CreateScene("Game", 1);
    engine::GameObject* player = scene.CreateGameObject("Player", nullptr, false);
    skins = player->AddComponent<pellora::PlayerSkinManager>();
    // Taken by reference, because the address is stored; a copy would be gone after each turn of
    // the loop.
    for (auto& s : so) {
      pellora::PlayerSkin skin;
      skin.playerSkinSo = &s;
      skins->playerSkins.push_back(skin);
    }
    container.InjectGameObject(*player);
    // The player is switched on before the interface is built, so the skin manager is awake when
    // the views start.
    player->SetActive(true);

    engine::GameObject* hud = scene.CreateGameObject("Interface", nullptr, false);
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::Canvas>();
    engine::GameObject* b = scene.CreateGameObject("SkinButton", hud);
    b->AddComponent<engine::RectTransform>();
    button = b->AddComponent<pellora::ButtonSkinView>();
    button->buttonSkin = b->AddComponent<engine::Button>();
    engine::GameObject* p = scene.CreateGameObject("Drawer", hud);
    drawer = p->AddComponent<engine::RectTransform>();
    popup = p->AddComponent<PopupSkinView>();
    popup->drawerRectTransform = drawer;
    popup->skinButtonSlotHolder = scene.CreateGameObject("Slots", p);
    popup->slotTemplate = &slot;
    container.InjectGameObject(*hud);
    hud->SetActive(true);
    runtime.Advance(0.5);
  }
};

TEST(SkinDrawer, TheButtonStaysHiddenWithASingleSkin) {
  Drawer d;
  EXPECT_FALSE(d.button->IsVisible());
  // Owning a second skin is what brings the button up; the half second covers its fade.
  d.skins->OwnSkin("ranger");
  d.runtime.Advance(0.5);
  EXPECT_TRUE(d.button->IsVisible());
  // A popup over the game hides it; back in free play it shows again.
  d.phases.ChangePhase(pellora::GamePhase::PopupSettings);
  d.runtime.Advance(0.5);
  EXPECT_FALSE(d.button->IsVisible());
  d.phases.ChangePhase(pellora::GamePhase::Game);
  // Showing counts at once, with no frame in between, whereas hiding was checked only after its
  // fade.
  EXPECT_TRUE(d.button->IsVisible());
}

TEST(SkinDrawer, OpensToAHundredUnitsASlotAndClosesOnItsOwn) {
  Drawer d;
  d.skins->OwnSkin("ranger");
  d.skins->OwnSkin("miner");
  EXPECT_EQ(d.popup->SlotCount(), 3u) << "one slot per owned skin";
  // Shortened before the drawer opens, so the test needs to run only a few seconds of game time.
  d.popup->autoCloseCountdown = 2;
  d.runtime.Advance(0.5);  // the button fades in before it takes presses
  d.button->buttonSkin->Press();
  EXPECT_TRUE(d.popup->IsVisible());
  // No frame has run since the press, so the drawer is visible but still at its shut height.
  EXPECT_FLOAT_EQ(d.drawer->sizeDelta().y, PopupSkinView::kClosedHeight);
  d.runtime.Advance(0.6);
  // The shut height of 120 plus 100 for each of the three slots gives 420.
  EXPECT_NEAR(d.drawer->sizeDelta().y, 420.0f, 1e-3);
  // No press for the countdown: it slides shut and hides.
  d.runtime.Advance(2.0 + 0.6 + 0.4);
  // The three seconds are the countdown of 2, 0.6 for the slide and 0.4 on top, so the drawer is
  // back at 120.
  EXPECT_NEAR(d.drawer->sizeDelta().y, 120.0f, 1e-3);
  EXPECT_FALSE(d.popup->IsVisible());
}

TEST(SkinDrawer, ASlotWearsItsSkinAndSwellsWhileWorn) {
  Drawer d;
  d.skins->OwnSkin("ranger");
  d.runtime.Advance(0.5);
  d.button->buttonSkin->Press();
  // The drawer has to finish opening before a slot is pressed.
  d.runtime.Advance(0.6);
  std::vector<pellora::ButtonSkinSlot*> slots = d.popup->skinButtonSlotHolder->GetComponentsInChildren<pellora::ButtonSkinSlot>();
  ASSERT_EQ(slots.size(), 2u);
  // Slots are told apart by skin id, so the test does not depend on the order in which they were
  // made.
  pellora::ButtonSkinSlot* ranger = slots[0]->SkinId() == "ranger" ? slots[0] : slots[1];
  pellora::ButtonSkinSlot* other = ranger == slots[0] ? slots[1] : slots[0];
  EXPECT_TRUE(other->IsFocused()) << "the worn default";
  ranger->button->Press();
  // A slot swells gradually; its scale is read only after this time.
  d.runtime.Advance(0.3);
  EXPECT_EQ(d.skins->CurrentSkin()->GetSkinID(), "ranger");
  EXPECT_TRUE(ranger->IsFocused());
  EXPECT_FALSE(other->IsFocused());
  EXPECT_NEAR(ranger->button->transform().localScale().x, pellora::ButtonSkinSlot::kFocusScale, 1e-3);
  // The slot that lost the focus must be back at normal size, not just marked as unfocused.
  EXPECT_NEAR(other->button->transform().localScale().x, 1.0f, 1e-3);
}

}  // namespace
