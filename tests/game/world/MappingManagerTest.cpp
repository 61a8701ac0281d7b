#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/world/MappedObject.h"
#include "game/world/MappingManager.h"

namespace pellora {
namespace {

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
    zone->Inject(container);
    zone->RegisterMap(radius);
    return zone;
  }

  engine::Runtime runtime;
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
    EXPECT_EQ(manager.ComputeKey(glm::vec3(c.x, 7.0f, 0.0f)), MappingManager::ComputeKey(c.cell, 0)) << c.x;
    EXPECT_EQ(manager.ComputeKey(glm::vec3(0.0f, -3.0f, c.x)), MappingManager::ComputeKey(0, c.cell)) << c.x;
  }
  EXPECT_EQ(MappingManager::ComputeKey(3, -2), 29998);
  MappingManager coarse(2.0f, 1.0f);
  EXPECT_EQ(coarse.ComputeKey(glm::vec3(5.0f, 0.0f, 3.0f)), MappingManager::ComputeKey(2, 2));
}

TEST(MappingManager, PassCountRoundsRadiusOverSquaredTileSize) {
  struct Case {
    float tileSize;
    float radius;
    int passes;
  };
  for (Case c : {Case{1, 0, 1}, Case{1, 0.4f, 1}, Case{1, 1.49f, 1}, Case{1, 1.5f, 2}, Case{1, 2.5f, 2},
                 Case{1, 3.5f, 4}, Case{2, 5.9f, 1}, Case{2, 6.0f, 2}}) {
    EXPECT_EQ(MappingManager(c.tileSize, 1.0f).GetPassCount(c.radius), c.passes) << c.tileSize << " " << c.radius;
  }
}

TEST_F(MappingFixture, EntityOnACellBorderIsFoundFromEitherSide) {
  AddZone("border", {0.5f, 0.0f, 0.0f}, 0.6f);  // filed under cell 0
  std::vector<MappedObject*> found;
  for (float x : {0.2f, 0.8f, 1.05f}) {
    manager.FindEntities({x, 0.0f, 0.0f}, 1.0f, found, -1);
    EXPECT_EQ(found.size(), 1u) << x;
  }
  manager.FindEntities({1.2f, 0.0f, 0.0f}, 1.0f, found, -1);
  EXPECT_TRUE(found.empty());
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
  EXPECT_FALSE(manager.IsEntityPresent({0.5f, 0, 0}, 0.3f, 8));
}

TEST_F(MappingFixture, EntersInScanOrderThenExitsOncePerStay) {
  AddZone("second", {0.6f, 0.0f, 0.0f}, 1.0f);  // cell 1: scanned after cell 0
  AddZone("first", {0.4f, 0.0f, 0.0f}, 1.0f);   // cell 0
  manager.Check({0.5f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter first", "enter second"}));
  manager.Check({0.5f, 0.0f, 0.1f});
  EXPECT_EQ(events.size(), 2u);
  manager.Check({-0.5f, 0.0f, 0.0f});  // 0.9 from "first", 1.1 from "second"
  EXPECT_EQ(events.back(), "exit second");
  manager.Check({5.0f, 0.0f, 5.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter first", "enter second", "exit second", "exit first"}));
}

TEST_F(MappingFixture, UnregisteringInsideDropsSilentlyAndRegisteringAgainEntersAgain) {
  Zone* zone = AddZone("zone", {0.0f, 0.0f, 0.0f}, 1.0f);
  manager.Check({0.0f, 0.0f, 0.0f});
  zone->UnregisterMap();
  EXPECT_FALSE(zone->IsRegistered());
  manager.Check({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter zone"}));
  zone->RegisterMap(1.0f);
  manager.Check({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"enter zone", "enter zone"}));
}

TEST_F(MappingFixture, MovedEntityIsFoundWhereItWasRefiled) {
  Zone* zone = AddZone("zone", {0.0f, 0.0f, 0.0f}, 1.0f);
  zone->transform().SetPosition({10.0f, 0.0f, 10.0f});
  manager.Check({10.0f, 0.0f, 10.0f});
  EXPECT_TRUE(events.empty());  // still filed under its old cell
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
  engine::di::Container empty;
  zone->Inject(empty);
  zone->RegisterMap(1.0f);
  EXPECT_FALSE(zone->IsRegistered());
}

}  // namespace
}  // namespace pellora
