/*
 * Tests the helper functions that relate tiles to each other: the grid offset of a direction, the
 * tiles found in a neighbouring cell, whether two tiles touch, and which side a heading points to.
 * Tiles are created directly in code through a small layout instead of being loaded from a world
 * file. Offsets use doubled columns, so a sideways step changes x by 2 and a diagonal step changes
 * x and y by 1.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "game/world/MapHelper.h"
#include "game/world/TileHexa.h"

using namespace world_test;
using pellora::EDirectionHexa;
using pellora::EDirectionSquare;
using pellora::MapHelper;

namespace {

// Tiles laid out in code at grid positions (x, y) and heights, registered by a map of distances 10 x 10.
struct Layout {
  testing_support::TempDir dir;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::Component* host = scene.CreateGameObject("host")->AddComponent<engine::Component>();
  pellora::GameDataManager data;
  CountingMapping mapping;
  RecordingAds ads;
  RecordingEvents events;
  engine::di::Container container;
  pellora::MapManager mapManager{container, data, mapping, {}, *host};
  std::vector<pellora::Tile*> tiles;

  // The managers must be bound before Add injects the container into a tile.
  Layout() {
    container.BindInstance<pellora::GameDataManager>(data);
    container.BindInstance<pellora::MapManager>(mapManager);
    container.BindInstance<RecordingAds, pellora::IGameAdsManager>(ads);
    container.BindInstance<RecordingEvents, pellora::IGameEventManager>(events);
  }

  pellora::Tile* Add(int x, int y, float height) {
    auto* object = scene.CreateGameObject("t");
    // A column is half the distance between neighbours: x = 2 lands at 10, x = 1 with y = 1 at 5
    // across and 10 up the grid.
    object->transform().SetPosition({x * 5.0f, height, y * 10.0f});
    auto* tile = object->AddComponent<pellora::TileHexa>();
    tile->Inject(container);
    tile->Init({x, y}, 0);
    tiles.push_back(tile);
    return tile;
  }
};

}  // namespace

TEST(MapHelper, DirectionOffsets) {
  struct Case {
    EDirectionHexa direction;
    glm::ivec2 offset;
  };
  // A value outside the enum, here 9, has to give a zero offset rather than a neighbour.
  const Case cases[] = {{EDirectionHexa::TOP_LEFT, {-1, 1}},     {EDirectionHexa::TOP_RIGHT, {1, 1}},
                        {EDirectionHexa::LEFT, {-2, 0}},         {EDirectionHexa::RIGHT, {2, 0}},
                        {EDirectionHexa::BOTTOM_LEFT, {-1, -1}}, {EDirectionHexa::BOTTOM_RIGHT, {1, -1}},
                        {static_cast<EDirectionHexa>(9), {0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(MapHelper::GetDirectionOffset(c.direction), c.offset);
  EXPECT_EQ(MapHelper::GetDirectionOffset(EDirectionSquare::TOP), glm::ivec2(0, 1));
  EXPECT_EQ(MapHelper::GetDirectionOffset(EDirectionSquare::LEFT), glm::ivec2(-1, 0));
  EXPECT_EQ(MapHelper::GetDirectionOffset(EDirectionSquare::BOTTOM), glm::ivec2(0, -1));
}

TEST(MapHelper, CloseTilesLookInTheNeighbourCellAtTheNearestHeight) {
  Layout l;
  pellora::Tile* origin = l.Add(0, 0, 8);
  pellora::Tile* halfway = l.Add(-1, 0, 0);  // not a cell of the hex grid's LEFT neighbour
  pellora::Tile* low = l.Add(-2, 0, 0);
  pellora::Tile* high = l.Add(-2, 0, 10);
  pellora::Tile* highTwin = l.Add(-2, 0, 10);
  (void)halfway;
  (void)low;
  // The origin stands at 8, so the tiles at 10 are 2 away and the one at 0 is 8 away. The whole
  // group at the winning height is returned, in the order of the list.
  auto left = MapHelper::GetCloseTileDirection(l.tiles, *origin, EDirectionHexa::LEFT);
  EXPECT_EQ(left, (std::vector<pellora::Tile*>{high, highTwin}));
  EXPECT_TRUE(MapHelper::GetCloseTileDirection(l.tiles, *origin, EDirectionHexa::RIGHT).empty());

  // Equal distances above and below: the group met first wins.
  pellora::Tile* up = l.Add(1, 1, 10);
  pellora::Tile* down = l.Add(1, 1, 6);
  (void)down;
  // Heights 10 and 6 are both 2 away from 8, and the tile at 10 was added first.
  EXPECT_EQ(MapHelper::GetCloseTileDirection(l.tiles, *origin, EDirectionHexa::TOP_RIGHT),
            std::vector<pellora::Tile*>{up});
}

TEST(MapHelper, AdjacencyIsTheSameCellOrOneOfSixNeighbours) {
  Layout l;
  pellora::Tile* centre = l.Add(0, 0, 0);
  struct Case {
    int x, y;
    bool linked;
  };
  // (4, 0) is two steps along the row, (0, 2) lies straight up across two rows, and (3, 1) and (2,
  // 2) are two steps away, so none of them touches the centre.
  const Case cases[] = {{0, 0, true},  {2, 0, true},  {-2, 0, true}, {1, 1, true},  {-1, -1, true},
                        {1, -1, true}, {4, 0, false}, {0, 2, false}, {3, 1, false}, {2, 2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapHelper::AreLinkedTiles(*centre, *l.Add(c.x, c.y, 0)), c.linked) << c.x << ", " << c.y;
  }
}

TEST(MapHelper, HeadingsSnapToSidesWithinFiveDegrees) {
  struct Case {
    float degrees;
    EDirectionHexa expected;
    bool error;
  };
  // 88 is 2 degrees off the right side at 90 and 154 is 4 off the one at 150, so both snap. 40 is
  // 10 off the nearest side and 0 is 30 off, so both log an error and fall back to TOP_LEFT.
  const Case cases[] = {
      {-30, EDirectionHexa::TOP_LEFT, false},     {30, EDirectionHexa::TOP_RIGHT, false},
      {-90, EDirectionHexa::LEFT, false},         {88, EDirectionHexa::RIGHT, false},
      {-150, EDirectionHexa::BOTTOM_LEFT, false}, {154, EDirectionHexa::BOTTOM_RIGHT, false},
      {40, EDirectionHexa::TOP_LEFT, true},       {0, EDirectionHexa::TOP_LEFT, true}};
  for (const Case& c : cases) {
    // A new capture for each case keeps the error counts separate.
    engine::LogCapture log;
    const float radians = glm::radians(c.degrees);
    const glm::vec3 centre{3, 1, -2};
    // Sine goes to x and cosine to z, so 0 degrees points along +z and positive angles turn
    // towards +x. The height difference of 20 must not change the result.
    const glm::vec3 end = centre + glm::vec3(std::sin(radians), 5, std::cos(radians)) * 4.0f;
    EXPECT_EQ(MapHelper::GetRotateDirection(centre, end, nullptr), c.expected) << c.degrees;
    EXPECT_EQ(log.Count(engine::LogType::Error), c.error ? 1u : 0u) << c.degrees;
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogType::Info, "ANGLE : "));
    }
  }
}
