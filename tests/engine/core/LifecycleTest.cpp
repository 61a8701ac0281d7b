/*
 * Checks the order and conditions of lifecycle calls on components, along with destruction, weak
 * handles, component lookup and templates. Many tests attach a Recorder, which appends the
 * object's name and the call to the fixture's log, then step the runtime with Frame or Advance and
 * compare the whole log. Clearing the log between steps limits a comparison to the calls made
 * since. Several tests define a small local component that destroys something from within a
 * callback, to show how the runtime treats objects it was about to call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records every lifecycle call, with the object's name.
struct Recorder : Component {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  // Reads the name through gameObject() at the time of the call, so the owner must still be
  // reachable during OnDestroy.
  void Say(const char* what) { log->push_back(gameObject().name() + "." + what); }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

struct Marker : Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the runtime, whose teardown still logs
  Runtime runtime;
  // Initialised from runtime, so it has to stay declared after it.
  Scene& scene = runtime.CreateScene("test");
};

}  // namespace

TEST_F(LifecycleTest, OrderWithinAFrameFollowsTheEngineContract) {
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Recorder>(&log);
  // On an active object AddComponent itself runs Awake and OnEnable; Start waits for the next
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  log.clear();
  runtime.Frame(0.02);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivation) {
  GameObject* parent = scene.CreateGameObject("p", nullptr, false);
  GameObject* child = scene.CreateGameObject("c", parent);
  // The child is active on its own, but its parent keeps it inactive in the hierarchy, so adding
  // the component calls nothing yet.
  child->AddComponent<Recorder>(&log);
  runtime.Frame(0.01);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake runs once; enable and disable follow every change.
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  GameObject* a = scene.CreateGameObject("a");
  auto* r = a->AddComponent<Recorder>(&log);
  // Disabling comes before the first frame, so Start is still owed and runs in the first frame
  // after the component is enabled again.
  r->SetEnabled(false);
  runtime.Frame(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  log.clear();
  r->SetEnabled(true);
  runtime.Frame(0.01);  // the two frames add up to one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtTheEndOfTheFrame) {
  struct SelfDestroyer : Component {
    void Update() override { runtime().Destroy(&gameObject()); }
  };
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<SelfDestroyer>();
  a->AddComponent<Recorder>(&log);
  Ref<GameObject> ref(a);
  // Half a fixed step, which is why the expected log holds no FixedUpdate.
  runtime.Frame(0.01);
  // The recorder still updated in the frame of the request, then was destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                           "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(LifecycleTest, ImmediateDestroyTakesTheWholeTree) {
  GameObject* root = scene.CreateGameObject("root");
  GameObject* child = scene.CreateGameObject("child", root);
  child->AddComponent<Recorder>(&log);
  Ref<GameObject> childRef(child);
  // Drops the Awake and OnEnable logged by AddComponent, so that only the teardown is compared.
  log.clear();
  // Reaches the child through its root and finishes before returning, with no frame in between as
  // Destroy would need.
  runtime.DestroyImmediate(root);
  EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_FALSE(childRef);
  runtime.Frame(0.01);  // nothing dangles in the per-frame lists
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndParents) {
  GameObject* root = scene.CreateGameObject("root");
  GameObject* hidden = scene.CreateGameObject("hidden", root, false);
  GameObject* leaf = scene.CreateGameObject("leaf", hidden);
  auto* marker = leaf->AddComponent<Marker>();

  // hidden is inactive, so the default search from root does not report the marker below it;
  // passing true includes inactive objects.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_TRUE(root->GetComponentsInChildren<Marker>(false).empty());

  auto* top = root->AddComponent<Marker>();
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), marker);  // itself first
  leaf->GetComponent<Marker>();
  // hidden has no Marker of its own, so the search climbs to root.
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), top);
  // Without the flag only the active object counts, which leaves top; with it, the marker under
  // hidden is found as well, hence 2 below.
  EXPECT_EQ(runtime.FindObjectOfType<Marker>(), top);
  EXPECT_EQ(runtime.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(LifecycleTest, TemplatesAreCompleteBeforeAwake) {
  struct Needy : Component {
    int injected = 0;
    // Tells two failures apart: -1 means Awake did not run, 0 means it ran before the value was
    // injected.
    int seenAtAwake = -1;
    void Awake() override { seenAtAwake = injected; }
  };
  FunctionTemplate tpl("Thing", [](GameObject& root) {
    root.AddComponent<Needy>();
    root.scene().CreateGameObject("part", &root)->AddComponent<Needy>();
  });
  // The order under test: the template builds the tree, this callback fills it in, and only then
  // does Awake run.
  GameObject* a = scene.Instantiate(tpl, nullptr, [](GameObject& root) {
    // Passing true covers inactive objects too, so the callback does not depend on the new tree
    // being active yet.
    for (Needy* n : root.GetComponentsInChildren<Needy>(true)) n->injected = 7;
  });
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  for (Needy* n : a->GetComponentsInChildren<Needy>()) EXPECT_EQ(n->seenAtAwake, 7);
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateCostNothingPerFrame) {
  struct Plain : Component {};
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Plain>();
  a->AddComponent<Recorder>(&log);
  runtime.Advance(0.1);
  runtime.DestroyImmediate(a);
  runtime.Advance(0.1);  // a dropped plain component left no stale list entry behind (ASan would tell)
}

TEST_F(LifecycleTest, AnAwakeThatDestroysAnObjectWakingWithItLeavesItOut) {
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    void Awake() override { gameObject().scene().runtime().DestroyImmediate(victim); }
  };
  // Starts inactive so that nothing below it wakes on creation; victim can then be set before
  // Awake reads it.
  GameObject* parent = scene.CreateGameObject("p", nullptr, false);
  GameObject* first = scene.CreateGameObject("first", parent);
  GameObject* second = scene.CreateGameObject("second", parent);
  GameObject* grandchild = scene.CreateGameObject("grandchild", second);
  first->AddComponent<Destroyer>()->victim = second;
  second->AddComponent<Recorder>(&log);
  grandchild->AddComponent<Recorder>(&log);
  Ref<GameObject> secondRef(second);
  parent->SetActive(true);  // wakes first, which destroys second and its child before they wake
  EXPECT_FALSE(secondRef);
  // An empty log means that neither second nor grandchild got Awake, and also no OnDisable or
  // OnDestroy, since they had never woken.
  EXPECT_TRUE(log.empty()) << log.front();
  runtime.Advance(0.1);
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsStartNeverStarts) {
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Start() override { runtime().DestroyImmediate(victim); }
  };
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  // a is active, so AddComponent has already run Awake, but Start waits for the frame and victim
  // can still be set here.
  a->AddComponent<Killer>()->victim = b;
  b->AddComponent<Recorder>(&log);
  log.clear();
  runtime.Frame(0.02);  // a starts first and takes b, still waiting for its Start, away
  // b had been enabled, so it gets the matching OnDisable and OnDestroy, yet neither Start nor an
  // update.
  EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
  runtime.Advance(0.1);
}

TEST_F(LifecycleTest, AWeakHandleTakenWhileItsTargetIsDestroyedReadsAsNone) {
  struct Watcher : Component {
    Ref<GameObject>* taken = nullptr;
    // Runs while the object is still reachable but already on its way out; a handle made at this
    // point must not keep pointing at it afterwards.
    void OnDestroy() override { *taken = Ref<GameObject>(&gameObject()); }
  };
  Ref<GameObject> taken;
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Watcher>()->taken = &taken;
  runtime.Destroy(a);
  runtime.Frame(0.01);
  EXPECT_FALSE(taken);
  GameObject* b = scene.CreateGameObject("b");
  // The ordinary case for contrast: a handle taken before the destruction began reads as none too.
  Ref<GameObject> before(b);
  runtime.DestroyImmediate(b);
  EXPECT_FALSE(before);
}

TEST_F(LifecycleTest, FindsAComponentThroughAnyOfItsBasesEachTime) {
  // Not derived from Component, so GetComponent has to find it as a side base of the component and
  // return a pointer adjusted to that part of the object.
  struct Face {
    virtual ~Face() = default;
    int id = 0;
  };
  struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
  };
  struct Near : Component, Face {};
  struct Far : Component, Padding, Face {};  // its Face part sits at another offset
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Marker>();
  Near* n = a->AddComponent<Near>();
  GameObject* b = scene.CreateGameObject("b");
  Far* f = b->AddComponent<Far>();
  // Distinct ids show that the pointer really lands on the Face part: with the offset of Near
  // applied to Far, reading 2 through it would not be assured.
  n->id = 1;
  f->id = 2;
  for (int round = 0; round < 3; ++round) {  // the first asks the class tree, the others remember
    ASSERT_EQ(a->GetComponent<Face>(), static_cast<Face*>(n));
    ASSERT_EQ(b->GetComponent<Face>(), static_cast<Face*>(f));
    EXPECT_EQ(b->GetComponent<Face>()->id, 2);
    // Marker sits on a only, so the miss on b has to stay a miss in the later rounds as well.
    EXPECT_EQ(b->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(b->GetComponent<Padding>(), static_cast<Padding*>(f));
  }
}

TEST_F(LifecycleTest, ATypeThatUpdatesKeepsUpdatingAfterItsBaseWasSeenNotTo) {
  struct Base : Component {};
  // Overrides Update below a base that does not, so what the runtime has learnt about Base must
  // not be applied to this type.
  struct Ticking : Base {
    int ticks = 0;
    void Update() override { ++ticks; }
  };
  scene.CreateGameObject("a")->AddComponent<Base>();
  runtime.Advance(0.1);  // the base version ran for Base: its later components join no update list
  // Added once the runtime has already seen how Base behaves, just before the derived type
  // arrives.
  scene.CreateGameObject("b")->AddComponent<Base>();
  Ticking* ticking = scene.CreateGameObject("c")->AddComponent<Ticking>();
  runtime.Advance(0.1);
  EXPECT_GT(ticking->ticks, 0);
}
