// The journey's check over world lines as the journey prints them.
#include "JourneyCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A line the check accepts as it stands. `last` changes one field only: the last world enters no
// next one, so nextWorldEntered is false there.
Json GoodWorld(int id, bool last) {
  return Json{{"world", id},          {"simulatedSeconds", 1500}, {"tilesTotal", 36},         {"tilesUnlocked", 36},
              {"worldFinished", true}, {"nextWorldEntered", !last}, {"conversions", 4},        {"toolUpgrades", 1},
              {"trainEarnings", 120.5}, {"trainUpgradesBought", 2}, {"bagsOpened", 1},         {"objectsDelivered", 1},
              {"ziplineRides", 2},     {"slingshotShots", 1},      {"powerupsTaken", 1},      {"travelsCompleted", 1},   {"scenariosPlayed", 1},
              {"stuckSeconds", 12.5},
              {"longestStuckSeconds", 8}, {"lowestCurrency", 0},   {"pricesOutOfReach", Json::array()}};
}

// Entry i holds world i and only the third is the last; the cases below rely on this when they
// edit j[1] and expect a fault about world 1.
std::vector<Json> GoodJourney() { return {GoodWorld(0, false), GoodWorld(1, false), GoodWorld(2, true)}; }

TEST(JourneyCheck, PassesAWholeJourneyAndNamesEachFault) {
  // The unspoiled journey must give no fault, or the count of one expected from each case below
  // would prove nothing.
  EXPECT_TRUE(pellora::app::CheckJourney(GoodJourney(), 3).empty());
  struct Case {
    const char* what;
    std::function<void(std::vector<Json>&)> spoil;
    // A fragment looked for anywhere in the message, so the rest of its wording is free to change.
    const char* fault;
  };
  // Each edit breaks one rule. With j[1] renumbered to 2 the fault reads "world 2 came 2.", its
  // place counted from one. An erased count is reported like a zero one, and exactly 60 seconds
  // stuck is already a fault.
  const std::vector<Case> cases = {
      {"a world short", [](auto& j) { j.pop_back(); }, "played 2 of the 3 worlds"},
      {"out of order", [](auto& j) { j[1]["world"] = 2; }, "world 2 came 2."},
      {"unfinished", [](auto& j) { j[1]["worldFinished"] = false; }, "world 1 was not finished: its end quest"},
      {"not left", [](auto& j) { j[0]["nextWorldEntered"] = false; }, "world 0 was not left"},
      {"no slingshot", [](auto& j) { j[2]["slingshotShots"] = 0; }, "world 2: no slingshotShots"},
      {"no train money", [](auto& j) { j[1]["trainEarnings"] = 0.0; }, "world 1: no trainEarnings"},
      {"no journey travelled", [](auto& j) { j[0]["travelsCompleted"] = 0; }, "world 0: no travelsCompleted"},
      {"a feature missing", [](auto& j) { j[0].erase("bagsOpened"); }, "world 0: no bagsOpened"},
      {"no scenario", [](auto& j) { j[2]["scenariosPlayed"] = 0; }, "world 2: no scenariosPlayed"},
      {"stuck a minute", [](auto& j) { j[1]["longestStuckSeconds"] = 60.0; }, "world 1: the bot was stuck for 60"},
      {"below zero", [](auto& j) { j[0]["lowestCurrency"] = -0.5; }, "world 0: a currency went down to -0.5"},
      {"out of reach", [](auto& j) { j[2]["pricesOutOfReach"].push_back("Tile_6_0: Gold"); },
       "world 2: a price nothing there earns, \"Tile_6_0: Gold\""},
      {"unchecked prices", [](auto& j) { j[2].erase("pricesOutOfReach"); }, "world 2: the prices in play were not"},
  };
  for (const Case& c : cases) {
    // A fresh journey per case, so that no edit carries over into the next.
    std::vector<Json> journey = GoodJourney();
    c.spoil(journey);
    const std::vector<std::string> faults = pellora::app::CheckJourney(journey, 3);
    // Exactly one fault shows that the edit trips no other rule, and it makes faults[0] below
    // valid to read.
    ASSERT_EQ(faults.size(), 1u) << c.what << ": " << testing::PrintToString(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
  }
}

}  // namespace
