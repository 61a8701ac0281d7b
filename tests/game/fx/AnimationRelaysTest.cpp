// DeactivateAtEndAnimation and CallbackAnimationEvent driven by real animation events.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/BoundCallbacks.h"
#include "engine/core/Runtime.h"
#include "game/fx/CallbackAnimationEvent.h"
#include "game/fx/DeactivateAtEndAnimation.h"

namespace pellora {
namespace {

using engine::GameObject;

// The single state lasts half a second without looping. One event sits at its middle and one on
// its very end, so a test can stop between them: 0.3 s in, only the first has fired, and at 0.6 s
// both have.
std::shared_ptr<engine::AnimatorController> PopController() {
  auto c = std::make_shared<engine::AnimatorController>();
  auto& layer = c->AddLayer("Base");
  const int pop = layer.AddState("Pop", 0.5f, false);
  layer.AddEvent(pop, 0.25f, "TriggerAction");
  layer.AddEvent(pop, 0.5f, "Deactivate");
  return c;
}

TEST(AnimationRelays, RunTheBoundActionAndSwitchObjectsOffAtTheClipsEnd) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  // Created inactive so that the bindings and the list are in place before the clip starts with
  // SetActive(true).
  GameObject* fx = scene.CreateGameObject("fx", nullptr, false);
  fx->AddComponent<engine::Animator>(PopController());
  // The animator is on the parent and both components are on this child, so the events have to
  // reach components below the animated object.
  GameObject* model = scene.CreateGameObject("model", fx);
  auto* relay = model->AddComponent<CallbackAnimationEvent>();
  auto* deactivate = model->AddComponent<DeactivateAtEndAnimation>();
  GameObject* sparkle = scene.CreateGameObject("sparkle");
  GameObject* gone = scene.CreateGameObject("gone");
  int actions = 0;
  relay->action.Add([&actions] { ++actions; });
  // The list holds a null entry and an object destroyed before the clip ends. Both must be passed
  // over without stopping the rest, since fx comes after them and must still be switched off.
  deactivate->m_DeactivateObjects = {sparkle, nullptr, gone, fx};
  runtime.DestroyImmediate(gone);
  fx->SetActive(true);

  runtime.Advance(0.3);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(sparkle->activeSelf());
  runtime.Advance(0.3);
  EXPECT_FALSE(sparkle->activeSelf());
  EXPECT_FALSE(fx->activeSelf()) << "the animated object itself may be switched off by its last event";
  runtime.Advance(1);
  EXPECT_EQ(actions, 1);
}

TEST(AnimationRelays, AnswerOnlyTheirOwnOperations) {
  engine::Runtime runtime;
  GameObject* go = runtime.CreateScene("s").CreateGameObject("go");
  auto* relay = go->AddComponent<CallbackAnimationEvent>();
  auto* deactivate = go->AddComponent<DeactivateAtEndAnimation>();
  // InvokeOperation returns whether the component knows the name, not whether anything happened,
  // so an action with no listeners still answers true.
  EXPECT_TRUE(relay->InvokeOperation("TriggerAction")) << "an empty action is fine";
  EXPECT_FALSE(relay->InvokeOperation("Deactivate"));
  EXPECT_TRUE(deactivate->InvokeOperation("Deactivate"));
  EXPECT_FALSE(deactivate->InvokeOperation("TriggerAction"));

  // Content binds a relay's action to another component's operation by name.
  GameObject* target = runtime.scenes().front()->CreateGameObject("target");
  auto* targetDeactivate = target->AddComponent<DeactivateAtEndAnimation>();
  targetDeactivate->m_DeactivateObjects = {target};
  // The binding holds a component and an operation name, so no animator is needed here: calling
  // TriggerAction directly runs Deactivate on the target, which lists itself and goes inactive.
  relay->action.Add(targetDeactivate, "Deactivate");
  relay->TriggerAction();
  EXPECT_FALSE(target->activeSelf());
}

}  // namespace
}  // namespace pellora
