/*
 * Covers the smaller pieces of world data and scenery: drawing a biome's resources in random
 * order, filling a river segment by segment, choosing a point in a zone of tiles, and showing the
 * steps of an evolving tile. The first two are built directly in code, while the last two load a
 * JSON world because they depend on registered tiles and their activation.
 */
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/Random.h"
#include "game/world/River.h"
#include "game/world/RiverElement.h"
#include "game/world/TileStepEvolution.h"
#include "game/world/WorldZone.h"

using namespace world_test;

TEST(BiomeInfoSo, RandomResourcesAreTheBiomesOwnEntriesEachOnceInVaryingOrder) {
  pellora::CurrencySOImpl wood, stone, cactus;
  pellora::BiomeInfoSo table;
  pellora::BiomeData sand;
  sand.biomeType = pellora::BiomeType::Sand;
  sand.CurrencyAmounts = {{&wood, 1}, {&stone, 2}, {&cactus, 3}};
  // The sand entry stands second, so a lookup that took the first entry would return none of the
  // expected pointers.
  table.BiomeDatas = {pellora::BiomeData{}, sand};
  // A fixed seed gives the same sequence of draws in every run, so the check for varying order
  // cannot fail by chance.
  pellora::Random::Seed(7);
  std::set<std::vector<pellora::CurrencyAmount*>> orders;
  for (int i = 0; i < 40; ++i) {
    auto resources = table.GetRandomResourcesFromBiomeType(pellora::BiomeType::Sand);
    ASSERT_TRUE(resources.has_value());
    ASSERT_EQ(resources->size(), 3u);
    std::set<pellora::CurrencyAmount*> distinct(resources->begin(), resources->end());
    // The result points into the table's own entries instead of copying them, so the table must
    // outlive it and keep its lists unchanged.
    EXPECT_EQ(distinct, (std::set<pellora::CurrencyAmount*>{&table.BiomeDatas[1].CurrencyAmounts[0],
                                                            &table.BiomeDatas[1].CurrencyAmounts[1],
                                                            &table.BiomeDatas[1].CurrencyAmounts[2]}));
    orders.insert(*resources);
  }
  // Three entries have six possible orders, and 40 draws must show at least two of them.
  EXPECT_GT(orders.size(), 1u);

  engine::LogCapture log;
  // An unknown biome gives no value at all, which differs from an empty list, and logs an error.
  EXPECT_FALSE(table.GetRandomResourcesFromBiomeType(pellora::BiomeType::Candy).has_value());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no resource data found for this biome type => Candy"));
}

TEST(River, SegmentsFillOneAfterAnother) {
  engine::Runtime runtime;
  // The object starts inactive so that the elements are in place before the river wakes up.
  auto* object = runtime.CreateScene("s").CreateGameObject("river", nullptr, false);
  auto* river = object->AddComponent<pellora::River>();
  std::vector<pellora::RiverElement*> elements;
  for (int i = 0; i < 4; ++i) elements.push_back(object->AddComponent<pellora::RiverElement>());
  river->elements = elements;
  object->SetActive(true);
  river->completion = 50;
  // At half completion the first two of four segments are full, the third is partly filled and the
  // last is still empty.
  river->UpdateElements();
  EXPECT_FLOAT_EQ(elements[0]->BlendShapeWeight(), 100);
  EXPECT_FLOAT_EQ(elements[1]->BlendShapeWeight(), 100);
  EXPECT_FLOAT_EQ(elements[2]->BlendShapeWeight(), 48);
  EXPECT_FLOAT_EQ(elements[3]->BlendShapeWeight(), 0);

  river->completion = 0;
  // Flow(false) fills the river over time, about 50 per second, so one second brings it halfway.
  river->Flow(false);
  runtime.Advance(1.0);
  EXPECT_NEAR(river->completion, 50, 1.0);
  runtime.Advance(2.0);
  // Two more seconds would lead to 150, but completion stops at 100.
  EXPECT_FLOAT_EQ(river->completion, 100);
  river->completion = 0;
  // Flow(true) fills the river at once: the last segment is full without advancing the runtime.
  river->Flow(true);
  EXPECT_FLOAT_EQ(elements[3]->BlendShapeWeight(), 100);
}

TEST(WorldZone, FallsBackToTheLastTileWhenEveryLinkedTileWasUsed) {
  WorldFixture w(
      {WorldJson(0, BiomeGroup("Forest", TileJson("A", 0, 0, 0, "\"m_UnlockAtStart\": true") + "," +
                                             TileJson("B", 10, 0, 0, "\"m_UnlockAtStart\": true") + "," +
                                             TileJson("C", 40, 0, 0, "\"m_UnlockAtStart\": true")))});
  w.mapManager->LoadWorld(0);
  auto* zone = w.Map().gameObject().AddComponent<pellora::WorldZone>();
  // C stands at x = 40, which is column 8, too far from the other two to be linked.
  zone->m_Tiles = {w.Tile(0, 0), w.Tile(2, 0), w.Tile(8, 0)};
  // The first argument lists tiles already used, the second is the last tile, from which links are
  // judged.
  auto [point, tile] = zone->GetRandomPointInZone({w.Tile(2, 0)}, w.Tile(0, 0));
  EXPECT_EQ(tile, w.Tile(0, 0)) << "(2,0) was used, (8,0) is not linked";
  (void)point;
  auto [point2, tile2] = zone->GetRandomPointInZone({}, w.Tile(0, 0));
  // Both results are valid because a tile counts as linked to itself, and the choice between them
  // is random.
  EXPECT_TRUE(tile2 == w.Tile(0, 0) || tile2 == w.Tile(2, 0));
  (void)point2;
}

TEST(TileStepEvolution, ShowsOneStepOnceTheTileIsOpenAndStopsAtTheLast) {
  WorldFixture w({WorldJson(
      0, BiomeGroup("Forest",
                    TileJson("Hub", 0, 0, 0, "",
                             "{\"name\": \"Steps\", \"components\": [{\"type\": \"TileStepEvolution\", "
                             "\"hubStepInfos\": [{\"Objects\": [{\"object\": \"Forest/Hub/Steps/S0\"}]}, "
                             "{\"Objects\": [{\"object\": \"Forest/Hub/Steps/S1\"}]}]}], "
                             "\"children\": [{\"name\": \"S0\"}, {\"name\": \"S1\"}]}")))});
  ASSERT_EQ(w.loadError, "");
  w.mapManager->LoadWorld(0);
  auto* steps = w.Tile(0, 0)->gameObject().GetComponentInChildren<pellora::TileStepEvolution>();
  ASSERT_NE(steps, nullptr);
  engine::Transform* s0 = steps->transform().Find("S0");
  engine::Transform* s1 = steps->transform().Find("S1");
  EXPECT_TRUE(s1->gameObject().activeSelf()) << "a locked tile's steps are left as authored";
  w.Tile(0, 0)->Activate(true);
  EXPECT_TRUE(s0->gameObject().activeSelf());
  // Opening the tile applies step 0, which shows S0 and hides the objects of the other step.
  EXPECT_FALSE(s1->gameObject().activeSelf());
  steps->UpdateStep();
  // The first call moves to step 1, the last of two. The second must stay there rather than run
  // past the end or return to step 0.
  steps->UpdateStep();
  EXPECT_EQ(steps->CurrentStep(), 1);
  EXPECT_FALSE(s0->gameObject().activeSelf());
  EXPECT_TRUE(s1->gameObject().activeSelf());
}
