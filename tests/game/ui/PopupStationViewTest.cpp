#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/transport/IStationPopup.h"
#include "game/transport/Train.h"
#include "game/ui/PerkUIElement.h"
#include "game/ui/PopupStationView.h"
#include "game/transport/TransportFixture.h"

using transport_test::TrainRow;
using transport_test::TransportFixture;

namespace {

// The popup built as a scene would author it: a view with three rows, each with its texts, gauge and
// two buttons.
struct PopupFixture : TransportFixture {
  PopupFixture() : TransportFixture({TrainRow()}) {
    engine::GameObject* root = scene->CreateGameObject("Popup", nullptr, false);
    auto* view = root->AddComponent<pellora::PopupStationView>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* rowObject = scene->CreateGameObject("Row" + std::to_string(i), root);
      auto* row = rowObject->AddComponent<pellora::PerkUIElement>();
      auto child = [&](const char* name) { return scene->CreateGameObject(name, rowObject); };
      row->upgradeDescription = child("Effect")->AddComponent<engine::Text>();
      row->priceLabel = child("Price")->AddComponent<engine::Text>();
      row->completionGauge = child("Gauge")->AddComponent<engine::Image>();
      engine::GameObject* buy = child("Buy");
      buy->AddComponent<engine::Image>();
      row->buyButton = buy->AddComponent<engine::Button>();
      row->freeButton = child("Free")->AddComponent<engine::Button>();
      view->perkUIElements.push_back(row);
    }
    container->InjectGameObject(*root);
    root->SetActive(true);
    popup = view;
    Load();
    circuit = Train();
    for (int x : {2, 4, 6}) Tile(x)->Activate(false);
  }
  // The popup follows the currency manager: it goes first.
  ~PopupFixture() { runtime.DestroyImmediate(&popup->gameObject()); }
  PopupFixture(const PopupFixture&) = delete;
  PopupFixture& operator=(const PopupFixture&) = delete;

  pellora::PerkUIElement& Row(int i) const { return *popup->perkUIElements[static_cast<std::size_t>(i)]; }

  pellora::PopupStationView* popup = nullptr;
  pellora::CircuitTrain* circuit = nullptr;
};

}  // namespace

TEST(PopupStationView, RowsShowEffectPriceAndWhetherTheyCanBuy) {
  PopupFixture f;
  ASSERT_EQ(f.loadError, "");
  ASSERT_EQ(pellora::IStationPopup::Current(), f.popup);
  f.popup->Show(*f.circuit, false);
  EXPECT_TRUE(f.popup->IsOpen());
  f.runtime.Advance(0.5);  // its buttons take presses once it has faded in
  EXPECT_EQ(f.Row(0).upgradeDescription->text(), "+1");
  EXPECT_EQ(f.Row(1).upgradeDescription->text(), "+25%");
  EXPECT_EQ(f.Row(2).upgradeDescription->text(), "+25%");
  // Too poor: the held amount in the missing colour, and a button that cannot buy.
  EXPECT_EQ(f.Row(0).priceLabel->text(), "<sprite name=Stone><color=#F24D40>0/5</color>\n");
  EXPECT_FALSE(f.Row(0).ButtonOn());
  EXPECT_FALSE(f.Row(0).buyButton->interactable());

  // Stone arrives while it is open: the row follows at once and can buy.
  f.currencyManager->GainCurrency(*f.stone, 6, pellora::EEARNTYPE::RESOURCES);
  EXPECT_EQ(f.Row(0).priceLabel->text(), "<sprite name=Stone><color=#4DD959>6/5</color>\n");
  EXPECT_TRUE(f.Row(0).ButtonOn());
  f.Row(0).buyButton->Press();
  EXPECT_EQ(f.circuit->GetTrain()->CarsCount, 4);
  // The last row reached: MAX, no price, no buttons, a full gauge.
  EXPECT_EQ(f.Row(0).upgradeDescription->text(), "MAX");
  EXPECT_FALSE(f.Row(0).buyButton->gameObject().activeSelf());
  EXPECT_FALSE(f.Row(0).priceLabel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(f.Row(0).GaugeTarget(), 1.0f);

  f.popup->OnQuit();
  EXPECT_FALSE(f.popup->IsOpen());
  EXPECT_EQ(f.fsm.CurrentPhase(), pellora::GamePhase::Game);
}

TEST(PopupStationView, ARewardedAdOffersTheLeastAdvancedUpgradeTheyCannotAfford) {
  PopupFixture f;
  f.ads.rewardedLoaded = true;
  // The wagons are at their last row; speed and load speed are both out of reach at level 0: the tie goes
  // to speed, the earlier row.
  f.circuit->Upgrade(pellora::EUpgradeCircuit::WAGONS, true);
  f.popup->Show(*f.circuit, false);
  f.runtime.Advance(0.5);
  pellora::EUpgradeCircuit offered{};
  ASSERT_TRUE(f.popup->FreeOffer(offered));
  EXPECT_EQ(offered, pellora::EUpgradeCircuit::TRAIN_SPEED);
  EXPECT_TRUE(f.Row(1).freeButton->gameObject().activeSelf());
  EXPECT_FALSE(f.Row(1).buyButton->gameObject().activeSelf());
  EXPECT_FALSE(f.Row(2).freeButton->gameObject().activeSelf());

  // Watching it buys the level for nothing.
  f.Row(1).freeButton->Press();
  ASSERT_EQ(f.ads.rewarded.size(), 1u);
  EXPECT_EQ(f.ads.rewarded[0], "train_upgrade");
  EXPECT_FLOAT_EQ(f.circuit->GetTrain()->CurrentSpeedMultiplier(), 1.25f);
  EXPECT_FLOAT_EQ(f.wood->Value(), 0.0f);

  // A video that does not complete grants nothing.
  f.ads.grantReward = false;
  f.Row(2).freeButton->Press();
  EXPECT_FLOAT_EQ(f.circuit->GetTrain()->GetLoadDuration(), 2.0f);

  // With everything affordable or at its end, no row is free even with a video ready.
  f.currencyManager->GainCurrency(*f.stone, 100, pellora::EEARNTYPE::RESOURCES);
  EXPECT_FALSE(f.popup->FreeOffer(offered));
}
