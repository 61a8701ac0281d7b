/*
 * Tests the inventory list, which shows the currencies changed last, and the times it stores to
 * rebuild itself. Each Launch stands for one start of the game over a shared set of Currencies, so
 * a second Launch in a test shows what survives a restart. The times live in the global
 * Preferences, so the tests that launch the game clear them first.
 */
#include "game/ui/InventoryView.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "support/TempDir.h"

using pellora::CurrencySOImpl;
using pellora::InventoryView;

namespace {

// Seven currencies, one more than the list holds, so that changing them all pushes one out. The
// tests refer to them by index, from 0 for Wood to 6 for Gold. List hands out pointers into the
// array, so this object must outlive every Launch made from it.
struct Currencies {
  std::array<CurrencySOImpl, 7> all;
  Currencies() {
    const char* names[] = {"Wood", "Stone", "Plank", "Coins", "Cactus", "Ice", "Gold"};
    for (std::size_t i = 0; i < all.size(); ++i) {
      all[i].SetName(names[i]);
      all[i].currencyName = names[i];
    }
  }
  std::vector<CurrencySOImpl*> List() {
    std::vector<CurrencySOImpl*> out;
    for (auto& c : all) out.push_back(&c);
    return out;
  }
};

// One launch of the game: a runtime with the inventory list over the currencies.
struct Launch {
  engine::Runtime runtime;
  engine::di::Container container;
  pellora::CurrencyManager manager;
  InventoryView* view = nullptr;

  explicit Launch(Currencies& c) : manager(c.List()) {
    container.BindInstance<pellora::CurrencyManager>(manager);
    // Created inactive, so that the label, the background and the injected manager are all in
    // place before the view first becomes active.
    engine::GameObject* o = runtime.CreateScene("Game", 1).CreateGameObject("Inventory", nullptr, false);
    o->AddComponent<engine::RectTransform>();
    view = o->AddComponent<InventoryView>();
    view->inventoryLabel = o->AddComponent<engine::Text>();
    engine::GameObject* band = o->scene().CreateGameObject("Background", o);
    view->background = band->AddComponent<engine::RectTransform>();
    container.InjectGameObject(*o);
    o->SetActive(true);
    runtime.Advance(0.1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const CurrencySOImpl* c : view->Items()) out.push_back(c->CurrencyName());
    return out;
  }
};

TEST(InventoryView, KeepsTheSixLastChangedResourcesOldestFirst) {
  testing_support::TempDir dir;
  engine::platform::Preferences::DeleteAll();
  Currencies c;
  Launch game(c);
  EXPECT_TRUE(game.view->Items().empty());
  EXPECT_FALSE(game.view->background->gameObject().activeSelf()) << "no band around an empty list";

  for (auto& currency : c.all) {
    currency.GainCurrency(3, pellora::EEARNTYPE::RESOURCES);
    // Time passes between the changes so that each gets a time of its own to be ordered by.
    game.runtime.Advance(0.5);
  }
  // Wood changed first and is the one that dropped out when Gold came as the seventh.
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"Stone", "Plank", "Coins", "Cactus", "Ice", "Gold"}));
  // A resource listed already keeps its place when it changes again.
  c.all[2].GainCurrency(1500, pellora::EEARNTYPE::RESOURCES);
  game.runtime.Advance(0.1);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"Stone", "Plank", "Coins", "Cactus", "Ice", "Gold"}));
  // Searching backwards from position 0 can only match at the start, so this checks the first two
  // lines. Plank has 3 + 1500 = 1503, shown as 1.5K, and stays second.
  EXPECT_EQ(game.view->Text().rfind("3<size=110%><sprite name=Stone></size>\n1.5K<size=110%><sprite name=Plank></size>\n", 0), 0u)
      << game.view->Text();
  EXPECT_TRUE(game.view->background->gameObject().activeSelf());
  // Padding above and below, and one line for each of the six entries.
  EXPECT_NEAR(game.view->background->sizeDelta().y, game.view->padding * 2 + game.view->lineHeight * 6, 1e-3);
}

TEST(InventoryView, ARelaunchListsTheSameResourcesInTheOrderTheyChanged) {
  testing_support::TempDir dir;
  engine::platform::Preferences::DeleteAll();
  Currencies c;
  // Differs from the order of the array, so a list rebuilt by index would not match. Gold is the
  // oldest of the seven and is missing from the expected six.
  const std::vector<int> order = {6, 0, 3, 5, 1, 4, 2};  // Gold first, Plank last
  {
    // The inner scope ends this launch before the next one begins.
    Launch game(c);
    for (int i : order) {
      c.all[static_cast<std::size_t>(i)].GainCurrency(1, pellora::EEARNTYPE::RESOURCES);
      game.runtime.Advance(0.25);
    }
  }
  const std::vector<std::string> expected{"Wood", "Coins", "Ice", "Stone", "Cactus", "Plank"};
  {
    Launch again(c);
    EXPECT_EQ(again.Names(), expected);
  }
  // Restoring does not stamp the times again: a third launch still knows the order.
  Launch third(c);
  EXPECT_EQ(third.Names(), expected);
}

TEST(InventoryView, ClearForgetsTheListAndItsStoredTimes) {
  testing_support::TempDir dir;
  engine::platform::Preferences::DeleteAll();
  Currencies c;
  {
    Launch game(c);
    c.all[0].GainCurrency(1, pellora::EEARNTYPE::RESOURCES);
    game.runtime.Advance(0.1);
    ASSERT_EQ(game.Names().size(), 1u);
    // Must empty the list on screen and also remove the stored time, or the next launch would
    // bring Wood back.
    game.view->Clear();
    game.runtime.Advance(0.1);
    EXPECT_TRUE(game.Names().empty());
    EXPECT_EQ(game.view->Text(), "");
    EXPECT_FALSE(engine::platform::Preferences::HasKey(InventoryView::LastTouchKey(c.all[0])));
  }
  Launch again(c);
  EXPECT_TRUE(again.Names().empty());
}

TEST(InventoryView, StoresEachTimeUnderTheAssetNameInLowerCase) {
  CurrencySOImpl coins;
  // Only the asset name is set, not currencyName, so the key can come from nothing else.
  coins.SetName("Coins");
  EXPECT_EQ(InventoryView::LastTouchKey(coins), "currency_coins_last_touch_time");
}

}  // namespace
