/*
 * Checks that raising one trigger through the extension clears the animator's other triggers and
 * leaves its bool parameters alone. Each row of a table names a parameter by hash and gives the
 * triggers that must be pending afterwards. One animator serves all the rows, so each pass sets
 * its starting state again.
 */
#include "game/fx/AnimatorExtensions.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace pellora {
namespace {

using engine::Animator;

std::shared_ptr<engine::AnimatorController> Controller() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddTrigger("Walk").AddTrigger("Jump").AddTrigger("Land").AddBool("Grounded", true);
  c->AddLayer("Base").AddState("Idle", 1, true);
  return c;
}

TEST(AnimatorExtensions, SetTriggerAndResetOthers) {
  engine::Runtime runtime;
  auto* animator = runtime.CreateScene("s").CreateGameObject("a")->AddComponent<Animator>(Controller());
  const struct {
    const char* trigger;
    bool walk, jump, land;
  } cases[] = {
      {"Jump", false, true, false},         {"Land", false, false, true}, {"Walk", true, false, false},
      {"NotATrigger", false, false, false},  // no trigger by that name: all are reset all the same
      {"Grounded", false, false, false},     // a bool is not a trigger: reset the triggers, leave the bool
  };
  for (const auto& c : cases) {
    // Raising all three first makes each row independent of the one before. For "Jump", the
    // pending set goes from Walk, Jump and Land to Jump alone. Time is not advanced, so the
    // animator has no chance to consume a trigger before GetBool reads it.
    animator->SetTrigger("Walk");
    animator->SetTrigger("Jump");
    animator->SetTrigger("Land");
    engine::LogCapture log;
    AnimatorExtensions::SetTriggerAndResetOthers(*animator, Animator::StringToHash(c.trigger));
    EXPECT_EQ(animator->GetBool("Walk"), c.walk) << c.trigger;
    EXPECT_EQ(animator->GetBool("Jump"), c.jump) << c.trigger;
    EXPECT_EQ(animator->GetBool("Land"), c.land) << c.trigger;
    EXPECT_TRUE(animator->GetBool("Grounded")) << c.trigger;
  }
}

}  // namespace
}  // namespace pellora
