/*
 * Checks how currencies unlock, change, load, save and get spent through their manager, how a
 * payment target stores its progress, and how large numbers are shortened for display. Tests with
 * a manager build a temporary folder, then the currencies, then the manager over pointers to them;
 * the order matters, since the save file lives in the folder and the currencies must outlive the
 * manager. Amounts sit in the currency objects, while the manager loads them on construction and
 * writes changed ones on Save.
 */
#include <gtest/gtest.h>

#include "game/save/CurrencyManager.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"
#include "support/TempDir.h"

using pellora::CurrencyManager;
using pellora::CurrencySOImpl;

namespace {
// Each name becomes part of the saved key, Currency_Wood_value for wood, and of the sprite tags.
struct Currencies {
  CurrencySOImpl wood, stone;
  Currencies() {
    wood.currencyName = "Wood";
    stone.currencyName = "Stone";
  }
};
}  // namespace

TEST(Currency, StartsLockedAtZeroAndAnySetUnlocksIt) {
  testing_support::TempDir dir;
  Currencies c;
  CurrencyManager manager({&c.wood, &c.stone});
  int changes = 0;
  manager.OnCurrencyChangedEvent.Add([&] { ++changes; });
  EXPECT_FLOAT_EQ(c.wood.Value(), 0);
  EXPECT_FALSE(c.wood.Unlocked());
  // Gaining 0 leaves the amount as it is but still counts as a set, so it unlocks the currency and
  // raises the event once.
  c.wood.GainCurrency(0, pellora::EEARNTYPE::RESOURCES);
  EXPECT_TRUE(c.wood.Unlocked());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(c.wood.SpendCurrency(1)) << "never clamped";
  EXPECT_FLOAT_EQ(c.wood.Value(), 0);
  EXPECT_EQ(c.wood.GetTagIcon(), "<sprite name=Wood>");
  EXPECT_EQ(c.wood.GetTagIconCurved(), "<sprite name=Wood_Curved>");
}

TEST(Currency, SavedAmountsLoadRoundedHalfToEvenAndAreWrittenOnlyWhenChanged) {
  testing_support::TempDir dir;
  dir.Write("Save_Data.data", R"({"Currency_Wood_value":2.5,"Currency_Stone_value":3.5})");
  Currencies c;
  {
    CurrencyManager manager({&c.wood, &c.stone});
    // Both amounts end in a half and go to the even neighbour: 2.5 down to 2, 3.5 up to 4. The
    // rounding stays in memory, so Save finds no change and the file keeps 2.5.
    EXPECT_FLOAT_EQ(c.wood.Value(), 2);
    EXPECT_FLOAT_EQ(c.stone.Value(), 4);
    EXPECT_TRUE(c.wood.Unlocked());
    manager.Save();
    EXPECT_EQ(dir.Read("Save_Data.data"), R"({"Currency_Wood_value":2.5,"Currency_Stone_value":3.5})");
    // Adds to the rounded amount, 2 + 1.25 = 3.25, not to the 2.5 in the file; Stone was not
    // touched and keeps its 3.5 there.
    c.wood.GainCurrency(1.25f, pellora::EEARNTYPE::TRAIN);
    manager.Save();
  }
  EXPECT_EQ(dir.Read("Save_Data.data"), R"({"Currency_Wood_value":3.25,"Currency_Stone_value":3.5})");
  // Detached from the store once the manager is gone: still usable, nothing dangles.
  c.wood.SetCurrency(9);
  EXPECT_FLOAT_EQ(c.wood.Value(), 9);
}

TEST(CurrencyManager, SpendsSeveralCurrenciesAllOrNothing) {
  testing_support::TempDir dir;
  Currencies c;
  CurrencyManager manager({&c.wood, &c.stone});
  c.wood.SetCurrency(5);
  c.stone.SetCurrency(9);
  // Wood alone would suffice, 5 of 5, but stone lacks one, so neither amount may move.
  EXPECT_FALSE(manager.SpendCurrencies(std::vector<pellora::CurrencyAmount>{{&c.wood, 5}, {&c.stone, 10}}));
  EXPECT_FLOAT_EQ(c.wood.Value(), 5);
  EXPECT_FLOAT_EQ(c.stone.Value(), 9);

  // A currency listed twice is checked for both entries together.
  EXPECT_FALSE(manager.SpendCurrencies(std::vector<pellora::CurrencyAmount>{{&c.wood, 3}, {&c.wood, 3}}));
  EXPECT_FLOAT_EQ(c.wood.Value(), 5);

  pellora::CurrencyObjective objective;
  objective.currency = &c.stone;
  objective.amount = 9;
  objective.currentAmount = 4;  // objectives pay their full amount
  EXPECT_TRUE(manager.SpendCurrencies(std::vector<pellora::CurrencyObjective>{objective}));
  EXPECT_FLOAT_EQ(c.stone.Value(), 0);
  EXPECT_TRUE(manager.SpendCurrencies(std::vector<pellora::CurrencyAmount>{{&c.wood, 2}, {&c.wood, 3}}));
  EXPECT_FLOAT_EQ(c.wood.Value(), 0);
}

TEST(CurrencyObjective, FetchesAndSavesPaidAmountAndTarget) {
  testing_support::TempDir dir;
  pellora::KeyValueJsonStore store("World_0", ".data");
  pellora::CurrencyObjective objective;
  objective.amount = 20;
  objective.currentAmount = 5;
  objective.Fetch(store, "TILE_0_0_3_Wood");
  EXPECT_FLOAT_EQ(objective.currentAmount, 5) << "absent keys keep the values";
  EXPECT_FLOAT_EQ(objective.amount, 20);
  objective.currentAmount = 12;
  objective.Save(store, "TILE_0_0_3_Wood");
  pellora::CurrencyObjective restored;
  restored.amount = 30;  // a changed authored target is overridden by the saved one
  restored.Fetch(store, "TILE_0_0_3_Wood");
  EXPECT_FLOAT_EQ(restored.currentAmount, 12);
  EXPECT_FLOAT_EQ(restored.delayedAmount, 12);
  EXPECT_FLOAT_EQ(restored.amount, 20);
  EXPECT_FALSE(restored.IsReached());
  restored.ForceFull();
  EXPECT_TRUE(restored.IsReached());
  EXPECT_TRUE(restored.IsReachDelayed());
}

TEST(NumberAbbreviation, ShowsUnitsAndCutsToOneDecimal) {
  using pellora::NumberAbbreviationExtensions;
  struct Case {
    double value;
    const char* text;
  };
  // Below 1000 the value is rounded to a whole number, so 999.9 shows 1000; from 1000 on it is cut
  // to one decimal, so 1550 gives 1.5K. Q is the last unit, which is why 1e18 grows to 1000.0Q.
  const Case cases[] = {
      {0, "0"},          {999, "999"},        {999.9, "1000"},  {0.5, "1"},
      {1000, "1.0K"},    {1550, "1.5K"},      {2300, "2.3K"},   {999999, "999.9K"},
      {1000000, "1.0M"}, {12345678, "12.3M"}, {1e9, "1.0B"},    {4.56e12, "4.5T"},
      {7.0e15, "7.0Q"},  {1e18, "1000.0Q"},   {-1550, "-1.5K"}, {0.0001, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberAbbreviationExtensions::Abbreviate(c.value), c.text) << c.value;
  EXPECT_EQ(NumberAbbreviationExtensions::Abbreviate(1550), "1.5K");
  EXPECT_EQ(NumberAbbreviationExtensions::Abbreviate(std::int64_t{12345678}), "12.3M");
  EXPECT_EQ(NumberAbbreviationExtensions::Abbreviate(1550.0f), "1.5K");
  // Truncate applies the same cut to the number itself: 1555 is 1.555K, cut to 1.5K, hence 1500.
  // Below 1000 it changes nothing.
  EXPECT_EQ(NumberAbbreviationExtensions::Truncate(1555), 1500);
  EXPECT_EQ(NumberAbbreviationExtensions::Truncate(std::int64_t{12345678}), 12300000);
  EXPECT_DOUBLE_EQ(NumberAbbreviationExtensions::Truncate(999.9), 999.9);
  EXPECT_DOUBLE_EQ(NumberAbbreviationExtensions::Truncate(0.0), 0.0);
}
