/*
 * Runs one object through a second of frames to check that updates, timed waits and teardown work
 * together.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct Counter : Component {
  int updates = 0;
  std::vector<std::string>* log = nullptr;
  void Awake() override { if (log) log->push_back("Awake"); }
  void OnEnable() override { if (log) log->push_back("OnEnable"); }
  void Start() override { if (log) log->push_back("Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { if (log) log->push_back("OnDisable"); }
  void OnDestroy() override { if (log) log->push_back("OnDestroy"); }
};
Sequence Ticker(int* ticks) {
  for (;;) {
    co_await Wait(0.05);
    ++*ticks;
  }
}
}  // namespace

TEST(Smoke, LifecycleAndSequence) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* go = scene.CreateGameObject("a");
  std::vector<std::string> log;
  auto* c = go->AddComponent<Counter>();
  // AddComponent has already run Awake and OnEnable by now, which is why Counter checks log for
  // null.
  c->log = &log;
  int ticks = 0;
  c->StartSequence(Ticker(&ticks));
  runtime.Advance(1.0);
  EXPECT_EQ(runtime.FrameDuration(), 1.0 / 60);
  EXPECT_EQ(c->updates, 60);
  // A wait of 0.05 s takes 3 frames of 1/60 s, and 60 / 3 = 20.
  EXPECT_EQ(ticks, 20);
  // log is declared after runtime and so ends before it; destroying go here lets OnDisable and
  // OnDestroy write while it still exists.
  runtime.DestroyImmediate(go);
}
