/*
 * Runs the scripted animations by advancing a runtime in fixed amounts of time, then reads the
 * transform, alpha and callback counts they leave behind. The first tests set the components up in
 * code and cover restarting, zero duration, stopping and deactivation. The last two build objects
 * from JSON text instead: types are registered, the text is loaded, and a template is instantiated
 * in a scene. They check that references between components and objects resolve as well as that
 * values load.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/fx/BumpAnim.h"
#include "game/fx/FXAnimVariants.h"
#include "game/fx/FeedbackEvent.h"
#include "game/fx/FxContent.h"

using namespace pellora;

namespace {

constexpr double kFrame = 1.0 / 60;

// Gives each test its own runtime, scene and active object. The members must stay in this order,
// because each initializer uses the one declared before it.
class FXAnimTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* object = scene.CreateGameObject("label");
};

}  // namespace

// Restarting is relative: the second run adds its offset of 2 to wherever the first had got to, so
// the object ends at midway + 2 rather than at 2. The interrupted run's callback is dropped, not
// called early.
TEST_F(FXAnimTest, PlayTwiceRestartsAndDropsTheFirstCallback) {
  auto* anim = object->AddComponent<TransformAnim>();
  anim->m_Duration = 1;
  anim->m_LocalOffset = {0, 2, 0};
  int first = 0, second = 0;
  anim->Play([&] { ++first; });
  runtime.Advance(0.5);
  const float midway = object->transform().localPosition().y;
  EXPECT_GT(midway, 0.5f);
  anim->Play([&] { ++second; });
  // The new run starts from where the object now stands and its end is fixed then.
  runtime.Advance(1.1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(object->transform().localPosition().y, midway + 2, 1e-5);
}

TEST_F(FXAnimTest, ZeroDurationAppliesTheEndAndCallsBackAtOnce) {
  auto* group = object->AddComponent<engine::CanvasGroup>();
  auto* fade = object->AddComponent<CanvasGroupAlphaAnim>();
  fade->canvasGroup = group;
  fade->duration = 0;
  fade->startAlpha = 1;
  fade->endAlpha = 0;
  int calls = 0;
  fade->Play([&] { ++calls; });
  // One frame is run after Play so that a second callback from the regular update would show up as
  // a count of 2.
  runtime.Advance(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
}

TEST_F(FXAnimTest, OvershootingScaleGoesBeyondAndEndsExactly) {
  // The scale is set before the component is added because the component takes its end scale from
  // the object.
  object->transform().SetLocalScale(glm::vec3(2));
  auto* pop = object->AddComponent<ScaleAnim>();
  pop->m_Duration = 0.5f;
  pop->m_BaseScale = glm::vec3(0);
  // Rises to 1.3 at the middle, back to 1 at the end.
  pop->m_Curve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.3f, 0, 0}, {1, 1, 0, 0}});
  EXPECT_EQ(pop->endScale, glm::vec3(2));  // by default, the authored scale
  pop->Play();
  float largest = 0;
  // Forty frames are about 0.67 s, which covers the 0.5 s run. Scaling from 0 to 2 with a curve
  // value of 1.3 peaks near 2.6, so the 2.2 limit proves the overshoot is not clamped.
  for (int i = 0; i < 40; ++i) {
    runtime.Advance(kFrame);
    largest = std::max(largest, object->transform().localScale().x);
  }
  EXPECT_GT(largest, 2.2f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2);
}

TEST_F(FXAnimTest, StopFreezesAndSampleJumps) {
  auto* spin = object->AddComponent<RotateAnim>();
  spin->m_Duration = 1;
  spin->m_EndLocalRotation = {0, 90, 0};
  int calls = 0;
  spin->Play([&] { ++calls; });
  runtime.Advance(0.5);
  // Stop keeps the pose reached so far and never reports completion. Sample then sets a pose
  // without a new Play, and 1 gives the end rotation.
  spin->Stop();
  glm::quat frozen = object->transform().localRotation();
  runtime.Advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(object->transform().localRotation(), frozen);
  spin->Sample(1);
  EXPECT_NEAR(object->transform().localEulerAngles().y, 90, 1e-3);
}

TEST_F(FXAnimTest, BumpIgnoresInactiveObjectsAndRunningPulses) {
  auto* bump = object->AddComponent<BumpAnim>();
  bump->m_ScaleRange = {1, 1.5f};
  bump->m_Duration = 0.4f;
  object->SetActive(false);
  bump->Play();
  EXPECT_FALSE(bump->IsPulsing());

  object->SetActive(true);
  bump->Play();
  runtime.Advance(0.1);
  // The pulse is at 0.1 s of 0.4 s here. Left alone, it reaches its halfway peak after the next
  // 0.1 s; restarted, it would be only a quarter through.
  bump->Play();  // ignored: no restart
  runtime.Advance(0.1);
  EXPECT_GT(object->transform().localScale().x, 1.3f);  // near the peak, not restarted from rest
  runtime.Advance(0.3);
  EXPECT_FALSE(bump->IsPulsing());
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1);
}

TEST_F(FXAnimTest, DeactivatingMidBumpLeavesTheRestScale) {
  auto* bump = object->AddComponent<BumpAnim>();
  bump->m_ScaleRange = {1, 2};
  bump->m_Duration = 1;
  bump->Play();
  runtime.Advance(0.3);
  ASSERT_GT(object->transform().localScale().x, 1.2f);
  // Deactivation has to restore the scale and also end the pulse. Otherwise the object would come
  // back enlarged, and the next Play would be ignored as if a pulse were still running.
  object->SetActive(false);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(1));
  object->SetActive(true);
  bump->Play();  // a new pulse may start again
  EXPECT_TRUE(bump->IsPulsing());
}

TEST_F(FXAnimTest, FeedbackEventFindsItsAnimationOrDoesNothing) {
  auto* lonely = scene.CreateGameObject("lonely")->AddComponent<FeedbackEventTile>();
  int calls = 0;
  // With no animation to play, the callback is dropped rather than called, so a caller cannot rely
  // on it to continue.
  lonely->Play([&] { ++calls; });
  runtime.Advance(kFrame);
  EXPECT_EQ(calls, 0);

  auto* anim = object->AddComponent<TransformAnim>();
  // A zero duration makes the callback run inside Play, so the count is checked without advancing
  // time.
  anim->m_Duration = 0;
  auto* feedback = object->AddComponent<FeedbackEventTile>();
  feedback->Play([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(FxContent, AuthoredAnimationsLoad) {
  engine::content::TypeRegistry registry;
  RegisterFxContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Label", "components": [
      {"type": "ScaleAnim", "m_Duration": 0.3, "m_Curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}},
      {"type": "BumpAnim", "m_ScaleRange": [1, 1.2], "m_Duration": 0.2},
      {"type": "FeedbackEventTile", "m_Feedbacks": {"object": ""}, "m_EventType": "OnUnlock"}]}]})",
                          "fx.json", &error))
      << error;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* label = scene.Instantiate(*db.FindTemplate("Label"));
  ASSERT_NE(label, nullptr);
  // The reference must point at the animation on this instantiated label.
  EXPECT_EQ(label->GetComponent<FeedbackEventTile>()->m_Feedbacks, label->GetComponent<ScaleAnim>());
}

TEST(FxContent, AuthoredSceneHelpersLoadAndRun) {
  engine::content::TypeRegistry registry;
  RegisterFxContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Fair", "children": [
      {"name": "Sign", "components": [{"type": "PropsRotator", "speed": [0, 90, 0]}]},
      {"name": "Cart", "position": [0, 0, 0]},
      {"name": "Path", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [2, 0, 0]}]},
      {"name": "Mover", "components": [{"type": "PropsMover", "props": {"object": "Cart"},
                                        "pathContainer": {"object": "Path"}, "speed": 4}]}]}]})",
                          "fair.json", &error))
      << error;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* fair = scene.Instantiate(*db.FindTemplate("Fair"));
  ASSERT_NE(fair, nullptr);
  runtime.Advance(0.25);
  // 90 degrees per second for 0.25 s gives 22.5.
  EXPECT_NEAR(fair->transform().Find("Sign")->localEulerAngles().y, 22.5, 0.5);
  // At speed 4 the cart covers about 1 of the 2 units between A and B in 0.25 s. The mover finds
  // both the cart and the path by name among its siblings.
  EXPECT_GT(fair->transform().Find("Cart")->position().x, 0.5f);  // on its way to B
}
