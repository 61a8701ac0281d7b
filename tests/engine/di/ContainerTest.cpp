/*
 * Covers binding, resolving and injecting through a container. Objects are bound under one or more
 * types, a child container falls back to its parent, and a missing or repeated binding throws
 * CompositionError. Instantiate builds a template's tree and calls Inject on its injectable
 * components before their Awake runs.
 */
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;
using engine::di::CompositionError;
using engine::di::Container;

namespace {

struct IClock {
  virtual ~IClock() = default;
  virtual int Now() const = 0;
};
struct ISaver {
  virtual ~ISaver() = default;
  virtual int Saves() const = 0;
};
// One instance serving two contracts, with a layout that makes pointer adjustments matter.
struct TimeService : IClock, ISaver {
  int now = 42;
  int Now() const override { return now; }
  int Saves() const override { return 3; }
};
struct Missing {};

struct Consumer : Component, di::Injectable {
  const IClock* clock = nullptr;
  // Stays -1 when Awake has not run and also when it ran before Inject, so reading 42 proves the
  // order.
  int seenAtAwake = -1;
  void Inject(const Container& c) override { clock = &c.Resolve<IClock>(); }
  void Awake() override { seenAtAwake = clock != nullptr ? clock->Now() : -1; }
};

struct NeedsMissing : Component, di::Injectable {
  void Inject(const Container& c) override { c.Resolve<Missing>(); }
};

}  // namespace

TEST(Container, OneInstanceUnderSeveralContracts) {
  Container app;
  TimeService service;
  app.BindInstance<TimeService, IClock, ISaver>(service);
  EXPECT_EQ(&app.Resolve<TimeService>(), &service);
  EXPECT_EQ(app.Resolve<IClock>().Now(), 42);
  EXPECT_EQ(app.Resolve<ISaver>().Saves(), 3);
  // ISaver is the second base and sits at another address than the whole object, so the cast back
  // yields &service only if the pointer was adjusted when it was bound.
  EXPECT_EQ(static_cast<const TimeService*>(&app.Resolve<ISaver>()), &service);
}

TEST(Container, ChildScopeSeesItsParentButNotTheOtherWay) {
  Container app;
  TimeService service;
  app.BindInstance<IClock>(service);
  Container scene(&app);
  scene.BindOwned<TimeService>(std::make_unique<TimeService>());
  // The owned instance is bound as TimeService only, so IClock still comes from the parent even
  // though that instance implements it.
  EXPECT_EQ(&scene.Resolve<IClock>(), &service);
  EXPECT_NE(&scene.Resolve<TimeService>(), &service);
  EXPECT_FALSE(app.HasBinding<TimeService>());
}

TEST(Container, MissingBindingStopsCompositionNamingTheType) {
  Container app;
  try {
    app.Resolve<Missing>();
    FAIL() << "expected a composition error";
  } catch (const CompositionError& e) {
    EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos) << e.what();
  }
  TimeService a, b;
  app.BindInstance<IClock>(a);
  // A second binding of the same contract in one container throws instead of replacing the first.
  EXPECT_THROW(app.BindInstance<IClock>(b), CompositionError);
}

TEST(Container, InjectsAWholeTreeBeforeAwake) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  Container app;
  TimeService service;
  app.BindInstance<IClock>(service);
  FunctionTemplate tpl("T", [](GameObject& root) {
    root.AddComponent<Consumer>();
    // Inactive, so its Awake does not run; the test checks its clock pointer instead of
    // seenAtAwake.
    GameObject* hidden = root.scene().CreateGameObject("hidden", &root, false);
    hidden->AddComponent<Consumer>();
  });
  GameObject* root = app.Instantiate(tpl, scene);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Consumer>()->seenAtAwake, 42);
  auto all = root->GetComponentsInChildren<Consumer>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->clock, &service);  // inactive ones are injected too, ready for their Awake
}

TEST(Container, AFailedInjectionLeavesNothingBehind) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  Container app;
  FunctionTemplate tpl("T", [](GameObject& root) { root.AddComponent<NeedsMissing>(); });
  // Inject throws when the root already exists, so the half-built tree has to be taken out of the
  // scene before the exception reaches the caller.
  EXPECT_THROW(app.Instantiate(tpl, scene), CompositionError);
  EXPECT_TRUE(scene.roots().empty());
}

TEST(Container, SharedInstancesResolveWithTheirOwnership) {
  Container app;
  auto config = std::make_shared<const TimeService>();
  app.BindShared(config);
  Container scene(&app);
  // Bound as const TimeService, and looked up under that same const type through the child
  // container.
  EXPECT_EQ(&scene.Resolve<const TimeService>(), config.get());
  std::shared_ptr<const TimeService> again = scene.ResolveShared<const TimeService>();
  EXPECT_EQ(again, config);
  // const IClock is a base of the bound type but was not bound itself, and the container does not
  // search through bases.
  EXPECT_THROW(scene.ResolveShared<const IClock>(), CompositionError);
}
