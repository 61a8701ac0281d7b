// CandleCharacterAnimator and ShopCharacterAnimator on a real animator.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "game/fx/CandleCharacterAnimator.h"
#include "game/fx/ShopCharacterAnimator.h"

namespace pellora {
namespace {

using engine::Animator;
using engine::AnimatorConditionMode;

// The state order matters: Idle, Welcome, Sleep and Dance take indices 0 to 3, and the last two
// transitions use the literals 2 and 3. A state inserted before Sleep would redirect them.
std::shared_ptr<engine::AnimatorController> ShopController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddTrigger("Idle").AddTrigger("Welcome").AddTrigger("Dance").AddInt("State");
  auto& layer = c->AddLayer("Base");
  const int idle = layer.AddState("Idle", 1, true);
  const int welcome = layer.AddState("Welcome", 1, false);
  layer.AddState("Sleep", 1, true);
  layer.AddState("Dance", 1, true);
  layer.AddAnyStateTransition(idle).When(AnimatorConditionMode::If, "Idle");
  layer.AddAnyStateTransition(welcome).When(AnimatorConditionMode::If, "Welcome");
  layer.AddAnyStateTransition(2).When(AnimatorConditionMode::Equals, "State", 2);
  layer.AddAnyStateTransition(3).When(AnimatorConditionMode::If, "Dance");
  return c;
}

// The parameter must be written during activation, so the object stays inactive until the fields
// are filled. The integer reads 2 at once, but the move to Sleep, whose transition waits for State
// to equal 2, is only checked after time has advanced.
TEST(CandleCharacterAnimator, PutsTheAnimatorInItsFirstStateWhenCreated) {
  engine::Runtime runtime;
  engine::GameObject* candle = runtime.CreateScene("s").CreateGameObject("candle", nullptr, false);
  auto* animator = candle->AddComponent<Animator>(ShopController());
  auto* c = candle->AddComponent<CandleCharacterAnimator>();
  c->animator = animator;
  c->firstStateParameterName = "State";
  c->firstStateValue = 2;
  candle->SetActive(true);
  EXPECT_EQ(animator->GetInteger("State"), 2);
  runtime.Advance(0.1);
  EXPECT_TRUE(animator->IsInState("Sleep"));
}

TEST(ShopCharacterAnimator, WelcomeAndIdleNeverLetAStaleTriggerFire) {
  engine::Runtime runtime;
  engine::GameObject* shop = runtime.CreateScene("s").CreateGameObject("shop", nullptr, false);
  auto* animator = shop->AddComponent<Animator>(ShopController());
  auto* character = shop->AddComponent<ShopCharacterAnimator>();
  character->animator = animator;
  character->triggerIdle = "Idle";
  character->triggerWelcome = "Welcome";
  shop->SetActive(true);

  // Dance is left pending on purpose. Welcome has to clear it while raising its own trigger, or
  // the any-state transition could later pull the character into Dance.
  animator->SetTrigger("Dance");
  EXPECT_TRUE(character->InvokeOperation("Welcome"));
  EXPECT_FALSE(animator->GetBool("Dance"));
  runtime.Advance(0.1);
  EXPECT_TRUE(animator->IsInState("Welcome"));
  EXPECT_TRUE(character->InvokeOperation("Idle"));
  runtime.Advance(0.1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // Dance is a trigger of this controller but not an operation of the component, so the call is
  // refused.
  EXPECT_FALSE(character->InvokeOperation("Dance"));

  character->animator = nullptr;
  character->Welcome();  // no animator: nothing to do
}

}  // namespace
}  // namespace pellora
