/*
 * Drives the animator with small controllers built in code or read from JSON, and checks which
 * state it is in, how far into it, and which events arrived. Parameters and triggers are set
 * first, then time is advanced, either directly on the animator or through the runtime's frames.
 * Transitions, loops and events are worked out inside that step, and a recording component counts
 * the events it answers. The fixture holds one runtime and the objects of the latest build, so a
 * test that builds repeatedly destroys the old root before the next build.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

using Mode = AnimatorConditionMode;

// Answers the operations it was given; counts the calls, and may run a hook on each.
struct Receiver : Component {
  std::vector<std::string> answers;
  std::map<std::string, int> calls;
  std::function<void(const std::string&)> hook;
  // An operation that is not in the list returns false and is not counted, which is how a test
  // plays an object without a receiver. The count goes up before the hook runs, so an event whose
  // hook switches the object off still counts as delivered.
  bool InvokeOperation(const std::string& name) override {
    if (std::find(answers.begin(), answers.end(), name) == answers.end()) return false;
    ++calls[name];
    if (hook) hook(name);
    return true;
  }
  // Looks the name up with find instead of the index operator, which would insert a zero entry and
  // could not be used in a const method.
  int Count(const std::string& name) const {
    auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  }
};

// The character's controller: idle, a looping chop with its swing event, victory on a trigger.
std::shared_ptr<AnimatorController> CharacterController(float chopLength = 0.8f, float swing = 0.35f) {
  // The defaults put the swing at 0.35 s of a 0.8 s clip, so steady chopping swings at 0.35, 1.15,
  // 1.95 s and so on. Tests rely on the order of declaration here: Idle is state 0 of layer 0, and
  // Walk and Victory are parameters 0 and 2.
  auto c = std::make_shared<AnimatorController>();
  c->AddInt("Walk").AddBool("Chop").AddTrigger("Victory").AddTrigger("Celebration").AddFloat("Roller");
  auto& base = c->AddLayer("Base");
  const int idle = base.AddState("Idle", 1.5f, true);
  const int chop = base.AddState("Chop", chopLength, true);
  const int victory = base.AddState("Victory", 1.0f, false);
  base.AddEvent(chop, swing, "StartChop");
  base.AddTransition(idle, chop).When(Mode::If, "Chop");
  base.AddTransition(chop, idle).When(Mode::IfNot, "Chop");
  // Can be taken from Idle or Chop alike. While Victory itself plays it must not restart it, which
  // a test below checks.
  base.AddAnyStateTransition(victory).When(Mode::If, "Victory");
  // Has no condition, so Victory leaves for Idle by itself once its 1 s clip has run out.
  base.AddTransition(victory, idle).ExitTime(1);
  // Starts with weight 0, so its event stays silent until a test raises the weight.
  auto& arms = c->AddLayer("Arms", 0);
  const int carry = arms.AddState("Carry", 1, true);
  arms.AddEvent(carry, 0.5f, "ArmsEvent");
  return c;
}

class AnimatorFixture : public ::testing::Test {
 protected:
  explicit AnimatorFixture(RuntimeSettings settings = {}) : runtime(settings) {}

  // The animator on a root object, the receiver on a child (the animated model).
  void Build(std::shared_ptr<const AnimatorController> controller, std::vector<std::string> answers) {
    // Created inactive, so the controller, the child and the receiver's answers are in place
    // before the object is switched on at the end. Activating earlier would let the animator start
    // on a half-built setup.
    root = runtime.CreateScene("s").CreateGameObject("Character", nullptr, false);
    animator = root->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    model = root->scene().CreateGameObject("Model", root);
    receiver = model->AddComponent<Receiver>();
    receiver->answers = std::move(answers);
    root->SetActive(true);
  }

  Runtime runtime;
  // These point at the objects of the latest Build and are overwritten by the next one. They
  // dangle once root is destroyed, so they must not be used between DestroyImmediate and a new
  // Build.
  GameObject* root = nullptr;
  GameObject* model = nullptr;
  Animator* animator = nullptr;
  Receiver* receiver = nullptr;
};

using AnimatorEvents = AnimatorFixture;

// The swing event must give one hit per loop of the chop, whatever the frame rate, also when one frame
// spans several loops of a short clip.
TEST(AnimatorSwingEvent, FiresOncePerLoopAtAnyFrameRate) {
  // Builds its own runtime per row because the frame rate is part of the settings a runtime is
  // constructed with, which the shared fixture fixes once per test.
  const struct {
    double fps;
    float clip;
    float swing;
    // For a 0.8 s clip, (8 - 0.35) / 0.8 is about 9.56, which gives 9 + 1 = 10 swings, the last at
    // 7.55 s. For the 0.1 s clip at 3 fps it is 79 + 1 = 80, with more than three loops inside one
    // frame. In these rows the next swing lies at least 0.035 s past the end, so small rounding in
    // the frame times does not change the count.
    int expected;  // swings in 8 s of chopping: floor((8 - swing) / clip) + 1
  } cases[] = {
      {60, 0.8f, 0.35f, 10}, {30, 0.8f, 0.35f, 10}, {10, 0.8f, 0.35f, 10},
      {3, 0.8f, 0.35f, 10},  {3, 0.1f, 0.035f, 80}, {7, 0.3f, 0.0f, 27},
  };
  for (const auto& c : cases) {
    RuntimeSettings settings;
    settings.frameRate = c.fps;
    Runtime runtime(settings);
    GameObject* root = runtime.CreateScene("s").CreateGameObject("Character", nullptr, false);
    auto* animator = root->AddComponent<Animator>(CharacterController(c.clip, c.swing));
    auto* receiver = root->scene().CreateGameObject("Model", root)->AddComponent<Receiver>();
    receiver->answers = {"StartChop"};
    root->SetActive(true);
    animator->SetBool("Chop", true);
    runtime.Advance(8.0);
    EXPECT_EQ(receiver->Count("StartChop"), c.expected) << c.fps << " fps, clip " << c.clip;
    // The stop must take effect before the next frame is played. With the 0.1 s clip the next
    // swing would come 0.035 s into that frame, so playing first and checking the transition
    // afterwards would add one.
    animator->SetBool("Chop", false);
    runtime.Advance(1.0);
    EXPECT_EQ(receiver->Count("StartChop"), c.expected) << "no swing once chopping stops";
  }
}

TEST_F(AnimatorEvents, StartAndEndEventsFireOncePerLoop) {
  const struct {
    bool loop;
    float step;
    // In 2.5 s a looping 1 s clip begins at 0, 1 and 2 and ends at 1 and 2, hence 3 and 2. At a
    // loop boundary both the end event and the next start event are due, and neither may be lost
    // or doubled when a step lands exactly there.
    int starts, ends;  // after 2.5 s
  } cases[] = {
      {true, 0.25f, 3, 2},  {true, 1.0f, 3, 2},  {true, 0.7f, 3, 2},  {true, 2.5f, 3, 2},
      {false, 0.25f, 1, 1}, {false, 1.0f, 1, 1}, {false, 2.5f, 1, 1},
  };
  for (const auto& c : cases) {
    auto controller = std::make_shared<AnimatorController>();
    auto& layer = controller->AddLayer("Base");
    const int s = layer.AddState("Clip", 1.0f, c.loop);
    layer.AddEvent(s, 0, "Begin");
    layer.AddEvent(s, 1, "End");
    Build(controller, {"Begin", "End"});
    // The last step is cut to what is left, so a step of 0.7 runs as 0.7, 0.7, 0.7 and 0.4. The
    // small threshold keeps a rounding remainder from adding one more tiny step.
    for (float left = 2.5f; left > 1e-4f; left -= c.step) animator->Advance(std::min(c.step, left));
    EXPECT_EQ(receiver->Count("Begin"), c.starts) << "loop " << c.loop << " step " << c.step;
    EXPECT_EQ(receiver->Count("End"), c.ends) << "loop " << c.loop << " step " << c.step;
    // The next row builds a new character in the same runtime, so the old one is removed first.
    runtime.DestroyImmediate(root);
  }
}

TEST_F(AnimatorEvents, ReachTheAnimatorObjectAndItsActiveDescendantsOnly) {
  Build(CharacterController(), {"StartChop"});
  auto* own = root->AddComponent<Receiver>();
  own->answers = {"StartChop"};
  // Switched off itself while its parent is active, so this checks the child's own state and not
  // just the root's.
  GameObject* hidden = root->scene().CreateGameObject("Hidden", root, false);
  auto* inactive = hidden->AddComponent<Receiver>();
  inactive->answers = {"StartChop"};
  animator->SetBool("Chop", true);
  // Passes the swing at 0.35 s and stops well before the next one at 1.15 s, so an exact count of
  // 1 also shows that no receiver is called twice.
  animator->Advance(0.4f);
  EXPECT_EQ(own->Count("StartChop"), 1);
  EXPECT_EQ(receiver->Count("StartChop"), 1);
  EXPECT_EQ(inactive->Count("StartChop"), 0);
}

TEST_F(AnimatorEvents, WithoutReceiverAreReportedOnce) {
  Build(CharacterController(), {});
  LogCapture log;
  animator->SetBool("Chop", true);
  // Three seconds hold four swings, at 0.35, 1.15, 1.95 and 2.75 s, yet the warning may appear
  // once. Without that limit a looping clip would fill the log.
  animator->Advance(3.0f);
  EXPECT_EQ(log.Count(LogType::Warning, "no component answers the animation event 'StartChop'"), 1u);
}

// A handler may switch the animator's object off or replay another state: playback stops there, without
// delivering the rest of the frame's events.
TEST_F(AnimatorEvents, StopWhenAHandlerChangesTheAnimator) {
  auto controller = std::make_shared<AnimatorController>();
  auto& layer = controller->AddLayer("Base");
  const int s = layer.AddState("Clip", 1.0f, true);
  layer.AddState("Other", 1.0f, true);
  layer.AddEvent(s, 0.2f, "First");
  layer.AddEvent(s, 0.4f, "Second");

  Build(controller, {"First", "Second"});
  // The hook runs in the middle of Advance, while the animator is still working through this
  // step's events. The step of 0.5 s covers both 0.2 and 0.4, so Second would be delivered if
  // playback did not check its state again after a handler returns.
  receiver->hook = [this](const std::string& name) {
    if (name == "First") root->SetActive(false);
  };
  animator->Advance(0.5f);
  EXPECT_EQ(receiver->Count("First"), 1);
  EXPECT_EQ(receiver->Count("Second"), 0);
  runtime.DestroyImmediate(root);

  Build(controller, {"First", "Second"});
  // Here the object stays active and only the state changes. Continuing with the events of the old
  // clip would deliver Second although Clip is no longer playing.
  receiver->hook = [this](const std::string& name) {
    if (name == "First") animator->Play("Other");
  };
  animator->Advance(0.5f);
  EXPECT_EQ(receiver->Count("Second"), 0);
  EXPECT_TRUE(animator->IsInState("Other"));
}

using AnimatorTransitions = AnimatorFixture;

TEST_F(AnimatorTransitions, ConsumeTheTriggerTheyUse) {
  Build(CharacterController(), {});
  animator->SetTrigger("Victory");
  animator->SetTrigger("Celebration");  // no transition uses it
  animator->Advance(0.1f);
  EXPECT_TRUE(animator->IsInState("Victory"));
  // GetBool on a trigger tells whether it is still pending. Taking the transition clears Victory,
  // while Celebration stays set because nothing consumed it.
  EXPECT_FALSE(animator->GetBool("Victory"));
  EXPECT_TRUE(animator->GetBool("Celebration"));
  // Victory goes from 0.1 to 1.1 s and so passes its exit at 1.0. The further step after it would
  // enter Victory again if the trigger had survived.
  animator->Advance(1.0f);
  EXPECT_TRUE(animator->IsInState("Idle")) << "left at its exit time and did not fire again";
  animator->Advance(0.1f);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->ResetTrigger("Celebration");
  EXPECT_FALSE(animator->GetBool("Celebration"));
}

TEST_F(AnimatorTransitions, AnyStateDoesNotRestartItsOwnTargetAndKeepsTheTriggerPending) {
  Build(CharacterController(), {});
  animator->SetTrigger("Victory");
  animator->Advance(0.5f);
  // Set while Victory is already playing. The time must go on to 0.5 + 0.2 = 0.7; a restart would
  // show 0.2 instead. The trigger must not be used up by a transition that was not taken.
  animator->SetTrigger("Victory");
  animator->Advance(0.2f);
  EXPECT_TRUE(animator->IsInState("Victory"));
  EXPECT_NEAR(animator->GetCurrentStateTime(), 0.7, 1e-6);
  EXPECT_TRUE(animator->GetBool("Victory"));
  // The state between these two steps is not checked, so the test does not fix in which of them
  // Victory starts again, only that it does and that the trigger is then spent.
  animator->Advance(0.4f);  // exits to Idle at 1.0 ...
  animator->Advance(0.1f);  // ... and the pending trigger plays Victory again
  EXPECT_TRUE(animator->IsInState("Victory"));
  EXPECT_FALSE(animator->GetBool("Victory"));
}

TEST_F(AnimatorTransitions, FollowParameterConditions) {
  using T = AnimatorControllerParameterType;
  // The value is kept as a float for each type and converted when it is set. Greater and Less have
  // a row where value and threshold are equal, which must not pass, since both comparisons are
  // strict.
  const struct {
    T type;
    Mode mode;
    float threshold;
    float value;
    bool taken;
  } cases[] = {
      {T::Bool, Mode::If, 0, 1, true},
      {T::Bool, Mode::If, 0, 0, false},
      {T::Bool, Mode::IfNot, 0, 0, true},
      {T::Bool, Mode::IfNot, 0, 1, false},
      {T::Int, Mode::Equals, 2, 2, true},
      {T::Int, Mode::Equals, 2, 3, false},
      {T::Int, Mode::NotEqual, 2, 3, true},
      {T::Int, Mode::NotEqual, 2, 2, false},
      {T::Int, Mode::Greater, 2, 3, true},
      {T::Int, Mode::Greater, 2, 2, false},
      {T::Int, Mode::Less, 2, 1, true},
      {T::Int, Mode::Less, 2, 2, false},
      {T::Float, Mode::Greater, 0.5f, 0.6f, true},
      {T::Float, Mode::Greater, 0.5f, 0.5f, false},
      {T::Float, Mode::Less, 0.5f, 0.4f, true},
      {T::Float, Mode::Less, 0.5f, 0.5f, false},
      {T::Trigger, Mode::If, 0, 1, true},
      {T::Trigger, Mode::If, 0, 0, false},
  };
  for (const auto& c : cases) {
    auto controller = std::make_shared<AnimatorController>();
    // Filled in by hand so one loop can cover the four types. The hash has to be set together with
    // the name, because parameters can be looked up by either.
    AnimatorControllerParameter p;
    p.name = "P";
    p.nameHash = Animator::StringToHash("P");
    p.type = c.type;
    controller->parameters.push_back(p);
    auto& layer = controller->AddLayer("Base");
    const int a = layer.AddState("A", 1, true);
    const int b = layer.AddState("B", 1, true);
    layer.AddTransition(a, b).When(c.mode, "P", c.threshold);
    Build(controller, {});
    switch (c.type) {
      case T::Bool:
        animator->SetBool("P", c.value != 0);
        break;
      case T::Int:
        animator->SetInteger("P", static_cast<int>(c.value));
        break;
      case T::Float:
        animator->SetFloat("P", c.value);
        break;
      case T::Trigger:
        // A trigger can only be raised here, so the row with value 0 leaves it untouched and
        // relies on triggers starting out unset.
        if (c.value != 0) animator->SetTrigger("P");
        break;
    }
    // The transition has no exit time, so a very short step is enough to take it, and the 1 s
    // length of the clips plays no part.
    animator->Advance(0.01f);
    EXPECT_EQ(animator->IsInState("B"), c.taken)
        << ToString(c.type) << " " << ToString(c.mode) << " " << c.threshold << " vs " << c.value;
    runtime.DestroyImmediate(root);
  }
}

// Leaving at the exit time in the middle of a frame: the rest of the frame plays in the next state.
TEST_F(AnimatorTransitions, ExitTimeCarriesTheRestOfTheFrame) {
  auto controller = CharacterController();
  // State 0 is Idle. The event is added before Build hands the controller to the animator, which
  // takes it as const.
  controller->layers[0].AddEvent(0, 0.2f, "IdleEvent");
  Build(controller, {"IdleEvent"});
  animator->SetTrigger("Victory");
  animator->Advance(0.5f);
  // The trigger takes effect before any of the step is played in Idle. Otherwise 0.5 s of Idle
  // would have passed the event at 0.2 s.
  EXPECT_EQ(receiver->Count("IdleEvent"), 0);
  // Victory reaches 0.5 + 0.8 = 1.3 s and leaves at 1.0, so 0.3 s is played in Idle. That
  // remainder must also deliver events, and it crosses the one at 0.2 s.
  animator->Advance(0.8f);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(animator->GetCurrentStateTime(), 0.3, 1e-5);
  EXPECT_EQ(receiver->Count("IdleEvent"), 1);
}

// On a looping state an exit time below 1 is a moment of every loop: a condition that comes true after
// that moment waits for the next loop.
TEST_F(AnimatorTransitions, LoopingExitTimeWaitsForTheNextLoop) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddBool("Go");
  auto& layer = controller->AddLayer("Base");
  const int loop = layer.AddState("Loop", 1, true);
  const int next = layer.AddState("Next", 1, true);
  layer.AddTransition(loop, next).ExitTime(0.5f).When(Mode::If, "Go");
  Build(controller, {});
  // Passes the exit moment at 0.5 s while Go is still false, so that chance is gone when Go is set
  // at 0.7 s.
  animator->Advance(0.7f);
  animator->SetBool("Go", true);
  animator->Advance(0.7f);  // 1.4
  EXPECT_TRUE(animator->IsInState("Loop"));
  // The next exit moment is 0.5 s into the second loop, at 1.5 s in total. The step ends at 1.6 s,
  // which leaves 0.1 s for Next.
  animator->Advance(0.2f);  // 1.6: left at 1.5
  EXPECT_TRUE(animator->IsInState("Next"));
  EXPECT_NEAR(animator->GetCurrentStateTime(), 0.1, 1e-5);
}

using AnimatorLayers = AnimatorFixture;

TEST_F(AnimatorLayers, AreFoundByNameAndUnknownNamesAreHarmless) {
  Build(CharacterController(), {"ArmsEvent"});
  EXPECT_EQ(animator->GetLayerIndex("Base"), 0);
  EXPECT_EQ(animator->GetLayerIndex("Arms"), 1);
  EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
  EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
  LogCapture log;
  // The -1 of a failed lookup goes straight into the setter, as callers may do with an optional
  // layer. It has to warn and change nothing, and reading the weight of layer -1 gives 0.
  animator->SetLayerWeight(animator->GetLayerIndex("Legs"), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "no layer -1"));
  EXPECT_EQ(animator->GetLayerWeight(-1), 0.0f);

  animator->SetLayerWeight(0, 0);
  EXPECT_EQ(animator->GetLayerWeight(0), 1.0f) << "the first layer always plays fully";
  // Weights are clamped to the range 0 to 1: 3 becomes 1 and -1 becomes 0.
  animator->SetLayerWeight(1, 3);
  EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
  animator->SetLayerWeight(1, -1);
  EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(AnimatorLayers, WithoutWeightFireNoEvents) {
  Build(CharacterController(), {"ArmsEvent"});
  animator->Advance(1.0f);
  EXPECT_EQ(receiver->Count("ArmsEvent"), 0);
  animator->SetLayerWeight(animator->GetLayerIndex("Arms"), 1);
  // The event sits in the middle of a 1 s loop, so this step passes it once whether or not the
  // layer's time moved while it had no weight. The count of 1 also shows that the event missed
  // earlier is not delivered late.
  animator->Advance(1.0f);
  EXPECT_EQ(receiver->Count("ArmsEvent"), 1);
}

using AnimatorParameters = AnimatorFixture;

TEST_F(AnimatorParameters, AreListedAndReadByNameOrHash) {
  Build(CharacterController(), {});
  ASSERT_EQ(animator->parameterCount(), 5);
  EXPECT_EQ(animator->parameters()[0].name, "Walk");
  EXPECT_EQ(animator->parameters()[0].nameHash, Animator::StringToHash("Walk"));
  EXPECT_EQ(animator->parameters()[2].type, AnimatorControllerParameterType::Trigger);
  // Needs StringToHash to be usable at compile time, so game code can keep hashes as constants and
  // skip the hashing at run time.
  static constexpr int kWalk = Animator::StringToHash("Walk");
  animator->SetInteger(kWalk, 3);
  EXPECT_EQ(animator->GetInteger("Walk"), 3);
  animator->SetFloat("Roller", 1);
  EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Roller")), 1.0f);
  // Hashing keeps upper and lower case apart, so parameter names are case-sensitive.
  EXPECT_NE(Animator::StringToHash("Chop"), Animator::StringToHash("chop"));
}

TEST_F(AnimatorParameters, UnknownOrMistypedAreReportedAndIgnored) {
  Build(CharacterController(), {});
  LogCapture log;
  animator->SetBool("Swim", true);
  EXPECT_FALSE(animator->GetBool("Swim"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Swim' does not exist"));
  // The value 2 would read back as true if it were written into the Bool, so the check on Chop
  // below shows that a setter of the wrong type leaves the parameter alone.
  animator->SetFloat("Chop", 2);
  EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Chop' is a Bool, not a Float"));
  EXPECT_FALSE(animator->GetBool("Chop"));
  // An integer argument is taken as a hash. With no name to show, the warning gives the number.
  animator->SetTrigger(12345);
  EXPECT_TRUE(log.Contains(LogType::Warning, "no parameter with hash 12345"));
}

TEST(AnimatorUpdate, FollowsScaledTimeUnlessUnscaled) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  auto* scaled = scene.CreateGameObject("a")->AddComponent<Animator>(CharacterController());
  auto* unscaled = scene.CreateGameObject("b")->AddComponent<Animator>(CharacterController());
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  runtime.Advance(0.5);
  // Scaled time stands still for the next half second, so one animator stays at 0.5 s and the
  // other reaches 1.0 s. Both stay below Idle's 1.5 s, so no loop wraps the times. The scale is
  // set through a static call and is put back to 1 before the checks.
  Time::SetTimeScale(0);
  runtime.Advance(0.5);
  Time::SetTimeScale(1);
  EXPECT_NEAR(scaled->GetCurrentStateTime(), 0.5, 1e-4);
  EXPECT_NEAR(unscaled->GetCurrentStateTime(), 1.0, 1e-4);
}

TEST(AnimatorController, LoadsFromJsonAndPlays) {
  // The Chop condition gives no mode and so uses "if". Walk names both an Int parameter and a
  // state, which do not clash. Carry leaves out "loop", and the weight of 0 for Arms must survive
  // loading.
  const auto description = nlohmann::json::parse(R"({
    "parameters": [{"name": "Walk", "type": "int", "default": 0}, {"name": "Chop", "type": "bool"},
                   {"name": "Victory", "type": "trigger"}, {"name": "Roller", "type": "float", "default": 0.5}],
    "layers": [
      {"name": "Base", "defaultState": "Idle",
       "states": [{"name": "Idle", "length": 1.5, "loop": true},
                  {"name": "Chop", "length": 0.8, "loop": true, "events": [{"time": 0.35, "function": "StartChop"}]},
                  {"name": "Walk", "length": 1, "loop": true}],
       "transitions": [{"from": "Idle", "to": "Chop", "conditions": [{"parameter": "Chop"}]},
                       {"from": "AnyState", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "equals", "value": 1}]}]},
      {"name": "Arms", "weight": 0, "states": [{"name": "Carry", "length": 1}]}]})");
  std::string error;
  auto controller = AnimatorController::FromJson(description, error);
  ASSERT_NE(controller, nullptr) << error;
  Runtime runtime;
  GameObject* go = runtime.CreateScene("s").CreateGameObject("c");
  auto* animator = go->AddComponent<Animator>(controller);
  auto* receiver = go->AddComponent<Receiver>();
  receiver->answers = {"StartChop"};
  EXPECT_EQ(animator->GetFloat("Roller"), 0.5f);
  EXPECT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("Arms")), 0.0f);
  animator->SetBool("Chop", true);
  // One second passes the swing at 0.35 s but not the one at 1.15 s. The receiver sits on the
  // animator's own object and was added after it.
  animator->Advance(1.0f);
  EXPECT_EQ(receiver->Count("StartChop"), 1);
  // Chop is still true, but the AnyState transition leads out of Chop as soon as Walk equals 1,
  // and no transition leads back.
  animator->SetInteger("Walk", 1);
  animator->Advance(0.1f);
  EXPECT_TRUE(animator->IsInState("Walk"));
}

TEST(AnimatorController, ReportsBadJson) {
  // The smallest valid state, spliced into the rows that test something else, so the fault named
  // in the row is the one that gets reported.
  const std::string state = R"({"name": "Idle", "length": 1})";
  // Each message starts with the path to the faulty element, such as layers[0].states[0], so an
  // author can find it in a long file. Misspelled keys are errors too, as with "lenght", instead
  // of being silently ignored. The text is a std::string because some rows are joined from pieces.
  const struct {
    std::string json;
    const char* error;
  } cases[] = {
      {R"([])", "controller: expected an object"},
      {R"({"parameters": []})", "controller: missing \"layers\""},
      {R"({"layers": [], "extra": 1})", "controller: unknown key \"extra\""},
      {R"({"parameters": [{"name": "Walk", "type": "integer"}], "layers": []})",
       "parameters[0].type: unknown parameter type \"integer\""},
      {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}], "layers": []})",
       "parameters[1]: parameter 'A' is declared twice"},
      {R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "layers": []})",
       "parameters[0].default: a trigger has no default"},
      {R"({"parameters": [{"name": "I", "type": "int", "default": 1.5}], "layers": []})",
       "parameters[0].default: expected an integer"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})",
       "layers[0].states[0]: missing \"length\""},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "lenght": 1}]}]})",
       "layers[0].states[0]: unknown key \"lenght\""},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "length": -1}]}]})",
       "layers[0].states[0].length: must be >= 0"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1, "events": [{"time": 2, "function": "F"}]}]}]})",
       "layers[0].states[0].events[0].time: 2 s lies outside the clip (length 1 s)"},
      {R"({"layers": [{"name": "Base", "defaultState": "Run", "states": [)" + state + "]}]}",
       "layers[0].defaultState: no state named 'Run'"},
      {R"({"layers": [{"name": "Base", "states": [)" + state +
           R"(], "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]}]})",
       "layers[0].transitions[0].to: no state named 'Run' in this layer"},
      {R"({"layers": [{"name": "Base", "states": [)" + state +
           R"(], "transitions": [{"from": "Idle", "to": "Idle"}]}]})",
       "layers[0].transitions[0]: needs a condition or an exit time"},
      {R"({"layers": [{"name": "Base", "states": [)" + state +
           R"(], "transitions": [{"from": "AnyState", "to": "Idle", "conditions": [{"parameter": "Chopp"}]}]}]})",
       "layers[0].transitions[0].conditions[0]: parameter 'Chopp' is not declared"},
      {R"({"parameters": [{"name": "Walk", "type": "int"}], "layers": [{"name": "Base", "states": [)" +
           state +
           R"(], "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Walk"}]}]}]})",
       "layers[0].transitions[0].conditions[0]: mode 'if' does not apply to Int parameter 'Walk'"},
      {R"({"layers": [{"name": "Base", "states": []}, {"name": "Base", "states": []}]})",
       "layers[1]: layer 'Base' is declared twice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(c.json), error), nullptr) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n gave: " << error;
  }
}

TEST(AnimatorController, AnInvalidOneIsRefused) {
  auto controller = std::make_shared<AnimatorController>();
  auto& layer = controller->AddLayer("Base");
  const int a = layer.AddState("A", 1, true);
  // The layer has one state, so target 5 is out of range. AddTransition accepts it, and the
  // mistake comes to light in Validate, which returns a text describing the problem.
  layer.AddTransition(a, 5);
  EXPECT_NE(controller->Validate().find("target state out of range"), std::string::npos);
  Runtime runtime;
  GameObject* go = runtime.CreateScene("s").CreateGameObject("c");
  LogCapture log;
  auto* animator = go->AddComponent<Animator>();
  // Refusing leaves the animator without a controller, so a bad index never reaches playback.
  animator->SetController(controller);
  EXPECT_EQ(animator->controller(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "refusing an invalid controller"));
  animator->Advance(1);  // harmless without a controller
}

TEST(AnimatorPlayback, PlayJumpsToAStateAndItsEventsAtThatTimeFire) {
  auto controller = std::make_shared<AnimatorController>();
  auto& layer = controller->AddLayer("Base");
  layer.AddState("Idle", 1, true);
  const int hit = layer.AddState("Hit", 2, false);
  layer.AddEvent(hit, 1, "Mid");
  // This is state 2, the index used for its event on the next line. Its length of 0 leaves no
  // duration to divide by or to step through.
  layer.AddState("Empty", 0, false);
  layer.AddEvent(2, 0, "Instant");
  Runtime runtime;
  GameObject* go = runtime.CreateScene("s").CreateGameObject("c");
  auto* animator = go->AddComponent<Animator>(controller);
  auto* receiver = go->AddComponent<Receiver>();
  receiver->answers = {"Mid", "Instant"};
  // The third argument is a fraction of the clip: 0.5 of 2 s starts at 1 s, exactly on Mid. The
  // event at the starting moment must still fire on the next step instead of counting as already
  // passed.
  animator->Play("Hit", 0, 0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.5f);
  animator->Advance(0.1f);
  EXPECT_EQ(receiver->Count("Mid"), 1);
  // Runs far past the 2 s end. A clip that wrapped around would pass Mid again.
  animator->Advance(5);
  EXPECT_EQ(receiver->Count("Mid"), 1) << "a clip that does not loop plays its events once";
  animator->Play("Empty");
  // A step of zero time followed by a normal one. Together they may deliver the event once, so
  // entering the clip has to be remembered between steps.
  animator->Advance(0);
  animator->Advance(1);
  EXPECT_EQ(receiver->Count("Instant"), 1) << "a zero-length clip fires its events once on entry";
  LogCapture log;
  animator->Play("Nope");
  EXPECT_TRUE(log.Contains(LogType::Warning, "no state 'Nope'"));
}

}  // namespace
