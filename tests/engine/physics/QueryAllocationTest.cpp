// Queries write into the caller's buffers and allocate nothing once the world is warm, and neither does a
// step in which nothing starts or ends touching. The sanitizer runtime tells of every allocation, so the
// check runs in the sanitized build (the one the tests are run in) and is skipped elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "engine/physics/PhysicsTestScene.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

void CountAllocation(const volatile void*, std::size_t) {
  if (g_counting) ++g_allocations;
}
void IgnoreFree(const volatile void*) {}

}  // namespace

using namespace engine;

TEST(PhysicsQueries, AllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
  if (!hooked) GTEST_SKIP() << "the sanitizer runtime takes no allocation hooks";
#else
  (void)CountAllocation;
  (void)IgnoreFree;
  GTEST_SKIP() << "counting allocations needs the sanitized build";
#endif
  physics_test::TestScene t;
  for (int i = 0; i < 400; ++i) {
    const glm::vec3 at(static_cast<float>(i % 20) * 2.25f, 0, static_cast<float>(i / 20) * 2.6f);
    t.Hex("tile", at - glm::vec3(0, 1, 0), 1.5f, 2);
    t.Box("rock", at + glm::vec3(0, 0.5f, 0), glm::vec3(0.5f), "Interactable");
  }
  t.Character("hero", {5, 0, 5});
  t.Step(2);
  Collider* colliders[100];
  RaycastHit hits[50];
  auto ask = [&] {
    RaycastHit hit;
    t.world.Raycast({10, 20, 10}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, LayerMask::GetMask({"Walkable"}));
    t.world.OverlapSphere({10, 0, 10}, 2, colliders, 100);
    t.world.OverlapBox({10, 0, 10}, glm::vec3(0.6f), colliders, 100,
                       glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    t.world.BoxCast({8, 1, 10}, {0.2f, 1, 0.1f}, {1, 0, 0}, hits, 50, glm::quat(1, 0, 0, 0), 4);
  };
  ask();  // the walks' stacks grow once
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 10; ++i) ask();
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "queries";

  // The hero stands on its tile: a step polls, sweeps nothing, keeps its contact.
  g_allocations = 0;
  g_counting = true;
  t.Step(5);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "quiet steps";
}
