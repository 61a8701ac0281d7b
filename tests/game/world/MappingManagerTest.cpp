/*
 * Tests the spatial index that tells which zones a player stands in. Zones are filed under square
 * cells by their rounded position, a search scans the cells around a point and then compares flat
 * distances, and Check turns the difference between two searches into enter and exit events.
 * Registering, moving, removing and clearing zones are tested against that index, since a zone is
 * found only where it was last filed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/world/MappedObject.h"
#include "game/world/MappingManager.h"

namespace pellora {
namespace {

// Adds nothing of its own: filing and removal come from the base class, and the tests only need a
// component to attach.
class Zone : public MappedObject {};

// A runtime with a mapping manager of tile size 1 and detection radius 1, zones placed by hand, and the
// enter and exit calls recorded by object name.
class MappingFixture : public ::testing::Test {
 protected:
  MappingFixture() {
    container.BindInstance<MappingManager>(manager);
    manager.OnEnter.Add([this](engine::GameObject& o) { events.push_back("enter " + o.name()); });
    manager.OnExit.Add([this](engine::GameObject& o) { events.push_back("exit " + o.name()); });
  }

  Zone* AddZone(const std::string& name, glm::vec3 position, float radius, int layer = 0) {
    engine::GameObject* object = scene.CreateGameObject(name);
    object->transform().SetPosition(position);
    object->SetLayer(layer);
    auto* zone = object->AddComponent<Zone>();
    // Injection must come first, because RegisterMap is refused while the zone has no manager.
    zone->Inject(container);
    zone->RegisterMap(radius);
    return zone;
  }

  engine::Runtime runtime;
  // The scene belongs to the runtime, so the runtime has to be declared above it.
  engine::Scene& scene = runtime.CreateScene("s");
  MappingManager manager{1.0f, 1.0f};
  engine::di::Container container;
  std::vector<std::string> events;
};

TEST(MappingManager, CellKeysRoundHalvesToEven) {
  MappingManager manager(1.0f, 1.0f);
  struct Case {
    float x;
    int cell;
  };
  for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{0.5f, 0}, Case{1.5f, 2}, Case{2.49f, 2},
                 Case{-0.51f, -1}}) {
    // The same value is tried on x and on z, with a height that must not affect the key.
    EXPECT_EQ(manager.ComputeKey(glm::vec3(c.x, 7.0f, 0.0f)), MappingManager::ComputeKey(c.cell, 0)) << c.x;
    EXPECT_EQ(manager.ComputeKey(glm::vec3(0.0f, -3.0f, c.x)), MappingManager::ComputeKey(0, c.cell)) << c.x;
  }
  // The key is x times 10000 plus z: 30000 - 2 = 29998.
  EXPECT_EQ(MappingManager::ComputeKey(3, -2), 29998);
  MappingManager coarse(2.0f, 1.0f);
  // With tiles of size 2, 5 / 2 = 2.5 rounds to the even 2 and 3 / 2 = 1.5 also rounds to 2.
  EXPECT_EQ(coarse.ComputeKey(glm::vec3(5.0f, 0.0f, 3.0f)), MappingManager::ComputeKey(2, 2));
}

TEST(MappingManager, PassCountRoundsRadiusOverSquaredTileSize) {
  struct Case {
    float tileSize;
    float radius;
    int passes;
  };
  // For size 2 the divisor is 4: 5.9 / 4 = 1.475 gives one pass and 6 / 4 = 1.5 gives two. Halves
  // round to even, so 2.5 stays at 2 while 3.5 becomes 4, and a radius of 0 still scans one pass.
  for (Case c : {Case{1, 0, 1}, Case{1, 0.4f, 1}, Case{1, 1.49f, 1}, Case{1, 1.5f, 2}, Case{1, 2.5f, 2},
                 Case{1, 3.5f, 4}, Case{2, 5.9f, 1}, Case{2, 6.0f, 2}}) {
    EXPECT_EQ(MappingManager(c.tileSize, 1.0f).GetPassCount(c.radius), c.passes) << c.tileSize << " " << c.radius;
  }
}

TEST_F(MappingFixture, EntityOnACellBorderIsFoundFromEitherSide) {
  AddZone("border", {0.5f, 0.0f, 0.0f}, 0.6f);  // filed under cell 0
  std::vector<MappedObject*> found;
  // 0.2 lies in the zone's own cell and the other two in cell 1. At 1.05 the zone is 0.55 away,
  // just inside its radius of 0.6.
  for (float x : {0.2f, 0.8f, 1.05f}) {
    manager.FindEntities({x, 0.0f, 0.0f}, 1.0f, found, -1);
    EXPECT_EQ(found.size(), 1u) << x;
  }
  // The distance is now 0.7, within the search radius of 1 but outside the zone's own radius, so
  // the zone's radius decides.
  manager.FindEntities({1.2f, 0.0f, 0.0f}, 1.0f, found, -1);
  EXPECT_TRUE(found.empty());
}

// No zone within reach may be missed by the cell cull: zones near the corners of cells are compared with a
// brute-force search over a fine sweep of player positions. The first case is the worlds' authored sizes.
TEST(MappingManager, FindsEveryZoneWithinReachAsABruteForceSearchDoes) {
  struct Case {
    float tileSize;
    float radiusDetection;
    float zoneRadius;
  };
  for (Case c : {Case{17.32f, 5.0f, 5.0f}, Case{17.32f, 5.0f, 1.2f}, Case{17.32f, 20.0f, 20.0f},
                 Case{1.0f, 1.0f, 1.0f}, Case{2.0f, 5.0f, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tileSize << ", reach " << c.radiusDetection);
    engine::Runtime runtime;
    engine::Scene& scene = runtime.CreateScene("s");
    MappingManager manager(c.tileSize, c.radiusDetection);
    engine::di::Container container;
    container.BindInstance<MappingManager>(manager);
    std::vector<MappedObject*> zones;
    const float t = c.tileSize;
    // Zones just inside a cell's corners and edge middles, around the cell at (1, 1).
    for (float fx : {-0.49f, 0.0f, 0.49f}) {
      for (float fz : {-0.49f, 0.0f, 0.49f}) {
        engine::GameObject* object = scene.CreateGameObject("zone");
        object->transform().SetPosition({t * (1.0f + fx), 0.0f, t * (1.0f + fz)});
        auto* zone = object->AddComponent<Zone>();
        zone->Inject(container);
        zone->RegisterMap(c.zoneRadius);
        zones.push_back(zone);
      }
    }
    std::vector<MappedObject*> found;
    int missed = 0;
    int expectedHits = 0;
    const int steps = 60;
    for (int a = 0; a <= steps; ++a) {
      for (int b = 0; b <= steps; ++b) {
        // The sweep runs from -0.5 to 2.5 tiles on both axes in steps of 0.05 tile, which covers
        // the cell at (1, 1) and the ring of cells around it.
        const glm::vec3 player(t * (-0.5f + 3.0f * a / steps), 0.0f, t * (-0.5f + 3.0f * b / steps));
        manager.FindEntities(player, c.radiusDetection, found, -1);
        for (MappedObject* zone : zones) {
          const glm::vec3 d = zone->transform().position() - player;
          // Height is left out and the comparison is strict, so a player exactly on the edge of a
          // zone does not count as inside.
          if (d.x * d.x + d.z * d.z >= c.zoneRadius * c.zoneRadius) continue;
          ++expectedHits;
          if (std::find(found.begin(), found.end(), zone) == found.end()) ++missed;
        }
      }
    }
    // Without a single expected hit the check for missed zones would pass while proving nothing.
    EXPECT_GT(expectedHits, 0);
    EXPECT_EQ(missed, 0);
  }
}

TEST_F(MappingFixture, LayerFilterAndPresenceIgnoreTheEntityRadius) {
  AddZone("a", {0.0f, 0.0f, 0.0f}, 0.1f, 9);
  std::vector<MappedObject*> found;
  manager.FindEntities({0.05f, 0, 0}, 1.0f, found, 9);
  EXPECT_EQ(found.size(), 1u);
  manager.FindEntities({0.05f, 0, 0}, 1.0f, found, 8);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(manager.IsEntityPresent({0.5f, 0, 0}, 0.3f, -1));  // 0.25 < 0.3, beyond its own radius
  EXPECT_FALSE(manager.IsEntityPresent({0.5f, 0, 0}, 0.2f, -1));
  // The -1 used above accepts the zone on layer 9, while asking for layer 8 leaves it out.
  EXPECT_FALSE(manager.IsEntityPresent({0.5f, 0, 0}, 0.3f, 8));
}

TEST_F(MappingFixture, EntersInScanOrderThenExitsOncePerStay) {
  AddZone("second", {0.6f, 0.0f, 0.0f}, 1.0f);  // cell 1: scanned after cell 0
  AddZone("first", {0.4f, 0.0f, 0.0f}, 1.0f);   // cell 0
  manager.Check({0.5f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter first", "enter second"}));
  // The player is still inside both zones, so no event may be repeated.
  manager.Check({0.5f, 0.0f, 0.1f});
  EXPECT_EQ(events.size(), 2u);
  manager.Check({-0.5f, 0.0f, 0.0f});  // 0.9 from "first", 1.1 from "second"
  EXPECT_EQ(events.back(), "exit second");
  // Both zones are left by now, but only "first" was still entered, so only it raises an exit.
  manager.Check({5.0f, 0.0f, 5.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter first", "enter second", "exit second", "exit first"}));
}

TEST_F(MappingFixture, UnregisteringInsideDropsSilentlyAndRegisteringAgainEntersAgain) {
  Zone* zone = AddZone("zone", {0.0f, 0.0f, 0.0f}, 1.0f);
  manager.Check({0.0f, 0.0f, 0.0f});
  // Removal takes the zone out of the set of entered ones as well. No exit is raised, and the next
  // Check must not report one late.
  zone->UnregisterMap();
  EXPECT_FALSE(zone->IsRegistered());
  manager.Check({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter zone"}));
  zone->RegisterMap(1.0f);
  // The zone counts as new after registering again, so it enters although the player never moved.
  manager.Check({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter zone", "enter zone"}));
}

TEST_F(MappingFixture, MovedEntityIsFoundWhereItWasRefiled) {
  Zone* zone = AddZone("zone", {0.0f, 0.0f, 0.0f}, 1.0f);
  zone->transform().SetPosition({10.0f, 0.0f, 10.0f});
  manager.Check({10.0f, 0.0f, 10.0f});
  EXPECT_TRUE(events.empty());  // still filed under its old cell
  // Moving the transform does not touch the index. UpdateMap files the zone under the cell of its
  // current position.
  zone->UpdateMap();
  manager.Check({10.0f, 0.0f, 10.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter zone"}));
}

TEST_F(MappingFixture, ClearForgetsEverythingAndStaleIndicesAreRefused) {
  Zone* zone = AddZone("zone", {0.0f, 0.0f, 0.0f}, 1.0f);
  manager.Clear();
  zone->UpdateMap();  // its index died with the clear: logged, not filed
  manager.Check({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(events.empty());
}

TEST(MappedObject, WithoutAManagerRegisteringIsRefused) {
  engine::Runtime runtime;
  auto* zone = runtime.CreateScene("s").CreateGameObject("z")->AddComponent<Zone>();
  // An empty container leaves the zone without a manager. RegisterMap must then do nothing instead
  // of failing.
  engine::di::Container empty;
  zone->Inject(empty);
  zone->RegisterMap(1.0f);
  EXPECT_FALSE(zone->IsRegistered());
}

}  // namespace
}  // namespace pellora
