/*
 * Checks quest, reward, traveller and end-world statements of the world generator. Each test
 * appends statements to a shared world text, parses it and then builds it. The first two follow
 * the built JSON from a quest to its goals, marker, reward and ending; the last one checks
 * refusals. Malformed statements are caught by Parse, whereas those that contradict the rest of
 * the world pass Parse and are caught by Build.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldGen.h"

namespace {

// Row 0: -2 (open), 0 (spawn), 2; row 1: -1, 1; the cell 6 0 stands apart and never opens.
const char* kWorld = R"(world 5
distances 10 10
biome F Forest
map x0=4
 1 |   F F
 0 |  F F F   F
spawn 0 0
open -2 0
price F 1 Wood:5
carry -2 0 1 1 corners=2,5
place 2 0 WorldSelectorEnd
)";

// Direct children only, or null; nested objects are reached by chaining calls.
const nlohmann::ordered_json* Child(const nlohmann::ordered_json& object, const std::string& name) {
  for (const auto& child : object["children"]) {
    if (child["name"] == name) return &child;
  }
  return nullptr;
}

// Tiles sit one level down, inside the biome groups of the first template, so each group is tried
// in turn.
const nlohmann::ordered_json* Tile(const nlohmann::ordered_json& content, const std::string& name) {
  for (const auto& group : content["templates"][0]["children"]) {
    if (const auto* tile = Child(group, name)) return tile;
  }
  return nullptr;
}

// The island of kWorld fails the build by itself; quests are checked first, so it is left out where a
// quest is not about it.
std::string Without(const std::string& text, const std::string& island) {
  // Puts a newline back in place of the island, so the line count, and with it the expected line
  // numbers, stays the same. The island text must occur in the input: with no match, replace
  // throws std::out_of_range. The pattern "   F\n" fits the end of row 0 only, as row 1 has
  // another cell after its gap.
  std::string out = text;
  out.replace(out.find(island), island.size(), "\n");
  return out;
}

}  // namespace

TEST(WorldGenQuests, PlacesEachQuestWithItsGoalMarkerRewardAndTheEndOfTheWorld) {
  std::string error;
  // The end-world statement names the cell 2 0 because kWorld places the WorldSelectorEnd there.
  // Quest All is given four others to wait for.
  const std::string text = Without(kWorld, "   F\n") + "\n" +
                           "quest Oak fell 1 1 ResourceTreeGreat corner=2\n"
                           "quest Well deliver 2 0 Wood:30 Stone:10\n"
                           "quest Crate carry 1\n"
                           "quest Look visit -2 0 corner=4\n"
                           "quest All all Oak Well Crate Look\n"
                           "reward Oak Plank:10\n"
                           "end-world All 2 0\n";
  auto world = worldgen::Parse(text, error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;

  const auto* oak = Child(*Tile(*content, "Tile_1_1"), "Quest_Oak");
  ASSERT_NE(oak, nullptr);
  // The quest's root holds a composite goal, and the actual condition is the first of its
  // dependencies.
  EXPECT_EQ((*oak)["components"][0]["type"], "CompositeGoal");
  EXPECT_EQ((*oak)["components"][0]["dependencyGoals"][0]["type"], "ResourceDestroyedGoal");
  EXPECT_EQ((*Child(*oak, "Target"))["prefab"], "ResourceTreeGreat");
  EXPECT_EQ((*Child(*oak, "Marker"))["prefab"], "QuestMarker");
  EXPECT_EQ((*Child(*oak, "Reward"))["components"][0]["m_CurrenciesRewards"][0]["amount"], 10);

  const auto* well = Child(*Tile(*content, "Tile_2_0"), "Quest_Well");
  ASSERT_NE(well, nullptr);
  // One objective for each priced currency: Wood and Stone.
  EXPECT_EQ((*Child(*well, "Zone"))["components"][0]["currencyObjectives_"].size(), 2u);
  // The crate's quest stands by its plinth; the world's own on the spawn, waiting for the four.
  const auto* crate = Child(*Tile(*content, "Tile_1_1"), "Quest_Crate");
  ASSERT_NE(crate, nullptr);
  // Carry statements are counted from 1 in the text but from 0 in object names, so "carry 1"
  // refers to CarryTo_0.
  EXPECT_EQ((*Child(*crate, "Goal"))["components"][0]["slot"]["component"],
            "Biome_F_Forest/Tile_1_1/CarryTo_0");
  const auto* all = Child(*Tile(*content, "Tile_0_0"), "Quest_All");
  ASSERT_NE(all, nullptr);
  // Oak, Well, Crate and Look.
  EXPECT_EQ((*all)["components"][0]["dependencyGoals"].size(), 4u);
  const auto* end = Child(*all, "EndWorld");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ((*end)["components"][0]["type"], "GoalReactionEndWorld");
  // The second component acts on the selector on its own tile, reached by path, not on an object
  // below the quest.
  EXPECT_EQ((*end)["components"][1]["action"][0]["object"], "Biome_F_Forest/Tile_2_0/WorldSelectorEnd");
}

TEST(WorldGenQuests, ATravelQuestWaitsForTheJourneysEndWhereItEndsAndTheEndQuestMayCelebrate) {
  std::string error;
  // The traveller belongs to -2 0 and its walk ends on 1 1, so the two tiles checked below differ.
  // Here end-world names no cell, just something to celebrate with.
  const std::string text = Without(kWorld, "   F\n") + "\n" +
                           "traveller Hiker -2 0 start=2,0\n"
                           "leg Hiker wait 1\n"
                           "leg Hiker walk -2,0 -1,1 1,1\n"
                           "quest Home travel Hiker corner=3\n"
                           "quest All all Home\n"
                           "end-world All celebrate=CongratulationsWorldFinished\n";
  auto world = worldgen::Parse(text, error);
  ASSERT_TRUE(world.has_value()) << error;
  auto content = worldgen::Build(*world, error);
  ASSERT_TRUE(content.has_value()) << error;

  // The quest stands where the walk ends, waiting for the goal under the traveller.
  const auto* home = Child(*Tile(*content, "Tile_1_1"), "Quest_Home");
  ASSERT_NE(home, nullptr);
  const auto& goal = (*home)["components"][0]["dependencyGoals"][0];
  // The quest does not own this goal: it refers by path to the one that hangs under the traveller
  // on another tile.
  EXPECT_EQ(goal["component"], "Biome_F_Forest/Tile_-2_0/Traveller_Hiker/Home");
  EXPECT_EQ(goal["type"], "TravelEndGoal");
  EXPECT_NE(Child(*home, "Marker"), nullptr);
  const auto* hiker = Child(*Tile(*content, "Tile_-2_0"), "Traveller_Hiker");
  ASSERT_NE(hiker, nullptr);
  ASSERT_NE(Child(*hiker, "Home"), nullptr);
  EXPECT_EQ((*Child(*hiker, "Home"))["components"][0]["type"], "TravelEndGoal");

  // The end quest's reactions: the world finished, and the congratulations asked of its child.
  const auto* end = Child(*Child(*Tile(*content, "Tile_0_0"), "Quest_All"), "EndWorld");
  ASSERT_NE(end, nullptr);
  // Two components: finishing the world and asking for the congratulations. An assertion, because
  // both are indexed right after.
  ASSERT_EQ((*end)["components"].size(), 2u) << "no selector to show";
  EXPECT_EQ((*end)["components"][0]["type"], "GoalReactionEndWorld");
  // The target is the Celebrate child of the EndWorld object itself, in contrast to the selector
  // in the test before.
  EXPECT_EQ((*end)["components"][1]["action"][0]["object"], "Biome_F_Forest/Tile_0_0/Quest_All/EndWorld/Celebrate");
  EXPECT_EQ((*end)["components"][1]["action"][0]["operation"], "Congratulate");
  EXPECT_EQ((*Child(*end, "Celebrate"))["prefab"], "CongratulationsWorldFinished");
}

TEST(WorldGenQuests, RefusesAQuestWhoseTargetIsMissingOrWhoseTileNeverOpensNamingItsLine) {
  // kWorld has 11 lines and a blank one follows it: the quests begin on line 13.
  struct Case {
    std::string quests;
    std::string expected;
    // Set when the case needs the cell 6 0 on the map. Without it, a quest there would be refused
    // as off the map instead of as never opening.
    bool island = false;
  };
  const std::vector<Case> cases = {
      {"quest Far visit 6 0\n", "line 13: quest Far stands on the tile 6 0, which never opens", true},
      {"quest Gone visit 8 0\n", "line 13: quest Gone names 8 0, which is not on the map"},
      {"quest Crate carry 2\n", "line 13: quest Crate names carry 2, and the world has 1"},
      {"quest A visit 2 0\nquest All all A B\n", "line 14: quest All waits for no quest named B"},
      {"quest A visit 2 0\nreward B Wood:1\n", "line 14: no quest named B"},
      {"quest A visit 2 0\nend-world A 1 1\n", "line 14: no WorldSelectorEnd is placed on 1 1"},
      {"quest A visit 2 0\nquest B visit 2 0 corner=3\n", "line 14: quests A and B are of one kind on one tile"},
      {"quest Home travel Nobody\n", "line 13: quest Home names no traveller Nobody"},
      {"traveller Idle -2 0\nleg Idle wait 1\nquest Home travel Idle\n",
       "line 15: quest Home waits for Idle, whom nothing sets going (start=X,Y)"},
      {"traveller Far -2 0 start=6,0\nleg Far wait 1\nquest Home travel Far\n",
       "line 15: quest Home waits for Far, whom nothing sets going (start=X,Y)", true},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string text = (c.island ? std::string(kWorld) : Without(kWorld, "   F\n")) + "\n" + c.quests;
    auto world = worldgen::Parse(text, error);
    // The statements are well formed, so Parse has to succeed; the fault shows once the quest is
    // held against the map and the other statements.
    ASSERT_TRUE(world.has_value()) << error;
    EXPECT_FALSE(worldgen::Build(*world, error).has_value()) << c.quests;
    // The whole message is compared, so a second fault reported in its place would fail the case.
    EXPECT_EQ(error, c.expected) << c.quests;
  }
  // Statements wrong in themselves: an unknown kind, missing arguments, a corner out of range or a
  // carry number of 0. The island can stay in the text, because Build is not reached.
  for (const char* bad : {"quest X dig 0 0\n", "quest X fell 0 0\n", "quest X deliver 0 0 Wood\n", "quest X carry 0\n",
                          "quest X all\n", "reward X\n", "end-world X 1\n", "quest X visit 0 0 corner=9\n",
                          "quest X travel\n", "quest X travel A B\n", "end-world X celebrate=\n"}) {
    std::string error;
    EXPECT_FALSE(worldgen::Parse(std::string(kWorld) + "\n" + bad, error).has_value()) << bad;
    // A search from position 0 backwards can match only at the very start, so the message must
    // begin with the line number.
    EXPECT_EQ(error.rfind("line 13: ", 0), 0u) << error;
  }
}
