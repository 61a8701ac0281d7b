#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTestScene.h"

using namespace engine;
using physics_test::TestScene;

namespace {

// Writes "<own name> enter|exit <other's name>" into a shared log.
struct TriggerLog : Component {
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    log->push_back(gameObject().name() + " exit " + other.gameObject().name());
  }
};

struct Fixture {
  std::vector<std::string> log;  // outlives the scene, whose teardown may still report
  TestScene t;
  Rigidbody* hero = nullptr;
  BoxCollider* zone = nullptr;

  Fixture() {
    hero = t.Character("hero", {0, 0, 0});
    Watch(hero->gameObject());
    zone = t.Box("zone", {3, 1, 0}, {2, 2, 2}, "Interactable");
    zone->SetIsTrigger(true);
    Watch(zone->gameObject());
  }
  TriggerLog* Watch(GameObject& go) {
    auto* w = go.AddComponent<TriggerLog>();
    w->log = &log;
    return w;
  }
  void WalkTo(float x) {
    hero->MovePosition({x, 0, 0});
    t.Step();
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
};

}  // namespace

TEST(Trigger, EnterAndExitOnceEachWhileABodyWalksThrough) {
  Fixture f;
  for (float x = 0; x <= 7; x += 0.25f) f.WalkTo(x);
  EXPECT_EQ(f.log, (std::vector<std::string>{"hero enter zone", "zone enter hero", "hero exit zone",
                                             "zone exit hero"}));
  // The hero's capsule (radius 0.4) first touched the zone's face at x = 2 from x = 1.6.
  f.log.clear();
  f.WalkTo(1.55f);
  EXPECT_TRUE(f.log.empty());
  f.WalkTo(1.6f);
  EXPECT_EQ(f.Count("hero enter zone"), 1);
}

TEST(Trigger, RunsFromTheRuntimeStepAndReachesTheBodysObject) {
  Fixture f;
  // A trigger collider on a child of the body: both the child's and the body's components are told.
  GameObject* sensor = f.t.Object("sensor", {0, 0, 0}, "Player", &f.hero->gameObject());
  sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
  f.Watch(*sensor);
  BoxCollider* rock = f.t.Box("rock", {0, 0, 0.5f}, glm::vec3(0.2f), "Interactable");
  f.Watch(rock->gameObject());
  f.t.runtime.Advance(0.1);  // the world steps after FixedUpdate by itself
  EXPECT_EQ(f.Count("sensor enter rock"), 1);
  EXPECT_EQ(f.Count("hero enter rock"), 1);
  EXPECT_EQ(f.Count("rock enter sensor"), 1);
}

TEST(Trigger, AStillTriggerMovedOntoARestingBodyEntersAtTheNextStep) {
  Fixture f;
  f.t.Step();
  f.zone->transform().SetPosition({0.5f, 1, 0});
  EXPECT_TRUE(f.log.empty());
  f.t.Step();
  EXPECT_EQ(f.Count("hero enter zone"), 1);
  f.zone->transform().SetPosition({30, 1, 0});
  f.t.Step();
  EXPECT_EQ(f.Count("hero exit zone"), 1);
}

// Every way a pair can lose one of its colliders ends it at once with an exit to the sides still active.
TEST(Trigger, APairThatLosesAColliderExitsAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> end;
    std::vector<std::string> expected;
    bool restores;  // undoing the change enters again at the next step
    std::function<void(Fixture&)> undo;
  };
  const std::vector<Case> cases = {
      {"zone collider disabled",
       [](Fixture& f) { f.zone->SetEnabled(false); },
       {"hero exit zone", "zone exit hero"},
       true,
       [](Fixture& f) { f.zone->SetEnabled(true); }},
      {"zone object deactivated",
       [](Fixture& f) { f.zone->gameObject().SetActive(false); },
       {"hero exit zone"},
       true,
       [](Fixture& f) { f.zone->gameObject().SetActive(true); }},
      {"zone destroyed at the end of the frame",
       [](Fixture& f) {
         f.t.runtime.Destroy(&f.zone->gameObject());
         f.t.runtime.Frame(0.001);
       },
       {"hero exit zone"},
       false,
       nullptr},
      {"zone destroyed at once",
       [](Fixture& f) { f.t.runtime.DestroyImmediate(&f.zone->gameObject()); },
       {"hero exit zone"},
       false,
       nullptr},
      {"hero collider disabled",
       [](Fixture& f) { f.hero->gameObject().GetComponent<CapsuleCollider>()->SetEnabled(false); },
       {"hero exit zone", "zone exit hero"},
       true,
       [](Fixture& f) { f.hero->gameObject().GetComponent<CapsuleCollider>()->SetEnabled(true); }},
      {"hero deactivated",
       [](Fixture& f) { f.hero->gameObject().SetActive(false); },
       {"zone exit hero"},
       true,
       [](Fixture& f) { f.hero->gameObject().SetActive(true); }},
      {"hero destroyed at once",
       [](Fixture& f) { f.t.runtime.DestroyImmediate(&f.hero->gameObject()); },
       {"zone exit hero"},
       false,
       nullptr},
      {"zone made solid",
       [](Fixture& f) {
         f.zone->SetIsTrigger(false);
         f.t.Step();
       },
       {"hero exit zone", "zone exit hero"},
       true,
       [](Fixture& f) { f.zone->SetIsTrigger(true); }},
  };
  for (const Case& k : cases) {
    Fixture f;
    f.WalkTo(3);
    ASSERT_EQ(f.Count("hero enter zone"), 1) << k.what;
    f.log.clear();
    k.end(f);
    EXPECT_EQ(f.log, k.expected) << k.what;
    f.log.clear();
    f.t.Step(2);
    EXPECT_TRUE(f.log.empty()) << k.what;  // nothing more, and no second exit
    if (k.restores) {
      k.undo(f);
      f.t.Step();
      EXPECT_EQ(f.Count("hero enter zone"), 1) << k.what;
      EXPECT_EQ(f.Count("zone enter hero"), 1) << k.what;
    }
  }
}

TEST(Trigger, UnloadingTheSceneOrQuittingTellsNobody) {
  {
    Fixture f;
    f.WalkTo(3);
    f.log.clear();
    f.t.runtime.UnloadScene(f.t.scene);
    EXPECT_TRUE(f.log.empty());
  }
  Fixture f;
  f.WalkTo(3);
  f.log.clear();
  f.t.runtime.Quit();
  f.t.runtime.DestroyImmediate(&f.zone->gameObject());
  EXPECT_TRUE(f.log.empty());
}

TEST(Trigger, APairEndedBeforeItsEnterWasToldStaysSilent) {
  Fixture f;
  BoxCollider* second = f.t.Box("second", {3, 1, 0}, {2, 2, 2}, "Interactable");
  second->SetIsTrigger(true);
  f.Watch(second->gameObject());
  // Whoever hears of an entered zone first switches the other zone off.
  auto switchOff = [&](Collider& other) {
    if (other.gameObject().name() == "zone") second->SetEnabled(false);
    if (other.gameObject().name() == "second") f.zone->SetEnabled(false);
  };
  f.hero->gameObject().GetComponent<TriggerLog>()->onEnter = switchOff;
  f.WalkTo(3);
  // One zone was entered and told; the other was switched off before any side heard of it.
  const int zoneEntered = f.Count("hero enter zone");
  const int secondEntered = f.Count("hero enter second");
  EXPECT_EQ(zoneEntered + secondEntered, 1);
  EXPECT_EQ(f.Count("hero exit zone") + f.Count("hero exit second"), 0);
  EXPECT_EQ(f.Count("second enter hero") + f.Count("zone enter hero"), 1);
  f.t.Step(2);
  EXPECT_EQ(f.Count("hero exit zone") + f.Count("hero exit second"), 0);
}

TEST(Trigger, DisabledComponentsAreToldToo) {
  Fixture f;
  auto* sleeper = f.zone->gameObject().GetComponent<TriggerLog>();
  sleeper->SetEnabled(false);
  f.WalkTo(3);
  EXPECT_EQ(f.Count("zone enter hero"), 1);  // so that it can wake itself
}

TEST(Trigger, BodyTriggersSeeSolidColliders) {
  Fixture f;
  GameObject* resource = f.t.Object("resource", {6, 0.5f, 0}, "Interactable");
  resource->AddComponent<BoxCollider>();
  f.Watch(*resource);
  // The hero's own trigger reaching ahead of it.
  GameObject* reach = f.t.Object("reach", {0, 0.5f, 0}, "Player", &f.hero->gameObject());
  reach->AddComponent<SphereCollider>()->SetIsTrigger(true);
  std::vector<std::string> tags;
  auto* w = f.Watch(*resource);
  w->onEnter = [&](Collider& other) { tags.push_back(other.tag()); };
  f.WalkTo(5.5f);  // the sphere (radius 0.5) meets the box, the capsule stops short of it
  EXPECT_EQ(f.Count("resource enter reach"), 2);          // two watchers on the resource
  EXPECT_EQ(tags, std::vector<std::string>{"Untagged"});  // the reach child keeps its own tag
  EXPECT_TRUE(f.hero->gameObject().GetComponent<CapsuleCollider>()->CompareTag("Player"));
}
