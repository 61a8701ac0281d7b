// The powerup bar: slots stacked in the order their kinds switched on and closing up when one ends, the
// time revealed in red in the last seconds, and the whole bar faded out (and untouchable) while a popup
// phase is current.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/app/FSMManager.h"
#include "game/powerups/PowerupUIManager.h"
#include "game/powerups/PowerupUISlot.h"

namespace {

using pellora::PowerupType;

// Builds a bar with two layers of the same size: a column whose layout group arranges empty
// places, and a separate holder for the visible slots. The manager moves a slot to where a place
// lies, and keeping the slots out of the column stops the layout from positioning them itself.
class BarFixture {
 public:
  BarFixture() {
    container.BindInstance<pellora::FSMManager>(fsm);
    engine::Scene& scene = runtime.CreateScene("Game", 1);
    engine::GameObject* bar = scene.CreateGameObject("Bar");
    // The bar is switched on only after its lists are filled and its services injected, so it does
    // not start half wired.
    bar->SetActive(false);
    bar->AddComponent<engine::RectTransform>()->SetSizeDelta({220, 400});
    group = bar->AddComponent<engine::CanvasGroup>();
    engine::GameObject* column = scene.CreateGameObject("Column", bar);
    auto* columnRect = column->AddComponent<engine::RectTransform>();
    columnRect->anchorMin = {0, 0};
    columnRect->anchorMax = {1, 1};
    columnRect->SetSizeDelta({0, 0});
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->childControlHeight = true;
    engine::GameObject* slots = scene.CreateGameObject("Slots", bar);
    auto* slotsRect = slots->AddComponent<engine::RectTransform>();
    slotsRect->anchorMin = {0, 0};
    slotsRect->anchorMax = {1, 1};
    slotsRect->SetSizeDelta({0, 0});
    manager = bar->AddComponent<pellora::PowerupUIManager>();
    manager->_canvasGroup = group;
    // Each pass adds one slot and one place, which keeps the two lists equal in length and order.
    for (PowerupType type : {PowerupType::PLAYER_SPEED_UP, PowerupType::TOOL_SIZE_UP}) {
      engine::GameObject* place = scene.CreateGameObject("Place", column);
      place->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 80});
      place->AddComponent<engine::LayoutElement>()->preferredHeight = 80;
      place->SetActive(false);
      engine::GameObject* slotObject = scene.CreateGameObject(pellora::PowerupTypeName(type), slots);
      auto* rect = slotObject->AddComponent<engine::RectTransform>();
      // Anchoring both corners to the top left makes y negative downwards. With places 80 high,
      // the first centre is at -40 and the second at -120. A slot 200 wide centred at x 100 lies
      // fully inside the left edge.
      rect->anchorMin = rect->anchorMax = {0, 1};
      rect->SetSizeDelta({200, 70});
      rect->SetAnchoredPosition({100, -40});
      auto* slot = slotObject->AddComponent<pellora::PowerupUISlot>();
      slot->_powerupType = type;
      slot->_rectTransform = rect;
      slot->_powerupTimer = scene.CreateGameObject("Timer", slotObject)->AddComponent<engine::Text>();
      engine::GameObject* icon = scene.CreateGameObject("Icon", slotObject);
      icon->AddComponent<engine::RectTransform>();
      slot->_button = icon->AddComponent<engine::Button>();
      manager->_powerupUISlot.push_back(slot);
      manager->_powerupUITarget.push_back(place->GetComponent<engine::RectTransform>());
    }
    container.InjectGameObject(*bar);
    bar->SetActive(true);
    // Half a second lets the bar settle, so each test begins with it fully shown.
    Play(0.5);
  }

  void Play(double seconds) { runtime.Advance(seconds); }
  float Y(PowerupType type) { return manager->GetPowerupSlotByType(type)->GetComponent<engine::RectTransform>()->anchoredPosition().y; }
  float X(PowerupType type) { return manager->GetPowerupSlotByType(type)->GetComponent<engine::RectTransform>()->anchoredPosition().x; }

  // Members are destroyed in reverse order, so the runtime and its scenes go before the phase
  // holder and the container that the bar was given.
  pellora::FSMManager fsm;
  engine::di::Container container;
  engine::Runtime runtime;
  engine::CanvasGroup* group = nullptr;
  pellora::PowerupUIManager* manager = nullptr;
};

}  // namespace

TEST(PowerupUIManager, SlotsStackInActivationOrderAndCloseUpWhenOneEnds) {
  BarFixture bar;
  bar.manager->ActivatePowerupByType(PowerupType::TOOL_SIZE_UP);
  // The pause sets the two activations apart in time. TOOL_SIZE_UP comes first although it is
  // second in the lists, so the order checked below comes from activation.
  bar.Play(0.2);
  bar.manager->ActivatePowerupByType(PowerupType::PLAYER_SPEED_UP);
  bar.Play(2.0);
  auto* size = bar.manager->GetPowerupSlotByType(PowerupType::TOOL_SIZE_UP);
  auto* speed = bar.manager->GetPowerupSlotByType(PowerupType::PLAYER_SPEED_UP);
  ASSERT_TRUE(size->gameObject().activeSelf());
  ASSERT_TRUE(speed->gameObject().activeSelf());
  EXPECT_NEAR(bar.Y(PowerupType::TOOL_SIZE_UP), -40, 1) << "first on, first place";
  EXPECT_NEAR(bar.Y(PowerupType::PLAYER_SPEED_UP), -120, 1);
  EXPECT_NEAR(bar.X(PowerupType::TOOL_SIZE_UP), 0, 1) << "only the icon shows: half the slot is out";

  bar.manager->DeactivatePowerupByType(PowerupType::TOOL_SIZE_UP);
  bar.Play(2.0);
  EXPECT_FALSE(size->gameObject().activeSelf());
  EXPECT_NEAR(bar.Y(PowerupType::PLAYER_SPEED_UP), -40, 1) << "the second slides up to the first place";
}

TEST(PowerupUIManager, TheLastTwentySecondsShowTheTimeInRedWithoutATap) {
  BarFixture bar;
  bar.manager->ActivatePowerupByType(PowerupType::PLAYER_SPEED_UP);
  bar.Play(1.0);
  auto* slot = bar.manager->GetPowerupSlotByType(PowerupType::PLAYER_SPEED_UP);
  // 25 and 19 lie on either side of the 20-second limit. Nobody taps the slot in between, so the
  // update alone brings the time out and turns it red.
  bar.manager->UpdatePowerupTimerByType(PowerupType::PLAYER_SPEED_UP, "00:25", 25);
  EXPECT_FALSE(slot->IsTimerShown());
  EXPECT_EQ(slot->_powerupTimer->color(), glm::vec4(1, 1, 1, 1));
  bar.manager->UpdatePowerupTimerByType(PowerupType::PLAYER_SPEED_UP, "00:19", 19);
  EXPECT_TRUE(slot->IsTimerShown());
  EXPECT_EQ(slot->_powerupTimer->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(slot->_powerupTimer->text(), "00:19");
  bar.Play(1.0);
  // The slot's centre goes from x 0 to half its width of 200, which brings its left edge to the
  // border.
  EXPECT_NEAR(bar.X(PowerupType::PLAYER_SPEED_UP), 100, 1) << "slid all the way out";
  // A tap retracts it; in the last seconds it comes out again at once.
  slot->ToggleTimer();
  bar.Play(0.1);
  EXPECT_TRUE(slot->IsTimerShown());
}

TEST(PowerupUIManager, APopupPhaseFadesTheBarOutAndTheGameBringsItBack) {
  BarFixture bar;
  EXPECT_FLOAT_EQ(bar.group->alpha(), 1.0f);
  bar.fsm.ChangePhase(pellora::GamePhase::PopupSettings);
  // This lands in the middle of the fade. The bounds are wide, so the exact curve and frame steps
  // do not matter.
  bar.Play(0.15);
  EXPECT_GT(bar.group->alpha(), 0.2f);
  EXPECT_LT(bar.group->alpha(), 0.8f);
  // Taps are refused while the bar is still partly visible, not only once it has gone.
  EXPECT_FALSE(bar.group->interactable);
  bar.Play(0.3);
  EXPECT_FLOAT_EQ(bar.group->alpha(), 0.0f);
  EXPECT_FALSE(bar.group->blocksRaycasts);
  bar.fsm.ChangePhase(pellora::GamePhase::Game);
  bar.Play(0.5);
  EXPECT_FLOAT_EQ(bar.group->alpha(), 1.0f);
  EXPECT_TRUE(bar.group->interactable);
}
