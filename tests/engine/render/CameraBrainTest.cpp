/*
 * Runs a camera brain inside a real runtime and checks the view it gives the main camera: which
 * virtual camera wins, how a change of winner blends, and how following and damping move the view.
 * Each of these tests sets up virtual cameras, advances the runtime by a chosen time and then
 * reads the camera back, so a change shows after the next advance. The last two tests use no
 * brain: they check the easing curve and the mapping between world and screen points directly.
 */
#include "engine/render/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

// A main camera with a brain, and virtual cameras placed by hand (no targets) at known spots.
class CameraBrainTest : public testing::Test {
 protected:
  CameraBrainTest() {
    GameObject* o = scene.CreateGameObject("Main Camera");
    o->SetTag("MainCamera");
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }
  VirtualCamera* Vcam(const char* name, int priority, glm::vec3 position, float fov = 40) {
    auto* v = scene.CreateGameObject(name)->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    v->transform().SetPosition(position);
    return v;
  }
  glm::vec3 CameraPosition() const { return camera->transform().position(); }

  Runtime runtime;  // 60 frames a second
  // Made by the runtime, so it must stay declared after it: members are initialised in declaration
  // order, before the constructor's body uses the scene.
  Scene& scene = runtime.CreateScene("s");
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheHighestPriorityIsLiveAndTheLastEnabledWinsATie) {
  VirtualCamera* low = Vcam("low", 5, {0, 10, 0});
  VirtualCamera* high = Vcam("high", 20, {10, 10, 0});
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), high);
  EXPECT_EQ(CameraPosition(), glm::vec3(10, 10, 0)) << "the first view is a cut";
  EXPECT_FALSE(brain->isBlending());

  VirtualCamera* rival = Vcam("rival", 20, {20, 10, 0});
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), rival);
  // Off and on again makes this the most recently enabled of the two cameras at priority 20, so
  // the tie goes back to it.
  high->SetEnabled(false);
  high->SetEnabled(true);
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), high);

  // A tile's camera takes over by raising its priority, and gives the view back by lowering it.
  low->priority = 50;
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), low);
  low->priority = 0;
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), high);
  rival->gameObject().SetActive(false);
  high->gameObject().SetActive(false);
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(brain->activeVirtualCamera(), low) << "inactive cameras do not count, whatever their priority";
}

TEST_F(CameraBrainTest, BlendsEasingInAndOutOverTheBlendTime) {
  Vcam("follow", 10, {0, 10, 0}, 40);
  // Lets the first camera take the view by a cut. Without this the station would itself be the
  // first view and no blend would start.
  runtime.Advance(0.1);
  VirtualCamera* station = Vcam("station", 30, {20, 10, 0}, 60);
  brain->blendTime = 0.5f;
  runtime.Advance(1.0 / 60);
  ASSERT_TRUE(brain->isBlending());
  float first = CameraPosition().x;
  EXPECT_GT(first, 0);
  // One frame is 1/60 s of a 0.5 s blend, about 0.033 of its time. The eased share must stay under
  // 0.01, so x stays under 0.2, where a linear blend would already be at about 0.67.
  EXPECT_LT(first, 20 * 0.01f) << "eases in: the first frame barely moves";
  // The frame already advanced counts, so the total is now 0.25 s of 0.5 s: x is half way from 0
  // to 20 and the field of view half way from 40 to 60.
  runtime.Advance(0.25 - 1.0 / 60);
  EXPECT_NEAR(CameraPosition().x, 10, 0.05f) << "half way at half time";
  EXPECT_NEAR(camera->fieldOfView, 50, 0.05f) << "the field of view blends too";
  runtime.Advance(0.25);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(20, 10, 0));
  EXPECT_EQ(camera->fieldOfView, 60);
  // The live camera moving is followed exactly once the blend is over.
  station->transform().SetPosition({25, 10, 0});
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(CameraPosition(), glm::vec3(25, 10, 0));
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromWhereTheViewIs) {
  VirtualCamera* follow = Vcam("follow", 10, {0, 10, 0});
  runtime.Advance(0.1);
  VirtualCamera* zone = Vcam("zone", 30, {20, 10, 0});
  runtime.Advance(0.25);
  const glm::vec3 midway = CameraPosition();
  // Makes sure the view is well away from the follow camera at x 0, so that a jump back there
  // would fail the check below.
  ASSERT_GT(midway.x, 5);
  zone->SetEnabled(false);  // back to the follow camera before the blend ended
  runtime.Advance(1.0 / 60);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(CameraPosition().x, midway.x, 0.2f) << "no jump back to either end";
  // The default blend time is in force here. The exact end position below needs the second blend
  // to finish within this 0.5 s plus the frame before it.
  runtime.Advance(0.5);
  EXPECT_EQ(brain->activeVirtualCamera(), follow);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 10, 0));
}

TEST_F(CameraBrainTest, FollowsATargetAtItsOffsetAndLooksAtIt) {
  GameObject* player = scene.CreateGameObject("Player");
  VirtualCamera* v = Vcam("follow", 10, {0, 0, 0});
  v->follow = player;
  v->followOffset = {0, 10, -8};
  v->lookAt = player;
  player->transform().SetPosition({3, 0, 4});
  runtime.Advance(1.0 / 60);
  // The player's position plus the offset: (3, 0, 4) + (0, 10, -8) = (3, 10, -4).
  EXPECT_EQ(CameraPosition(), glm::vec3(3, 10, -4));
  const glm::vec3 toPlayer = glm::normalize(glm::vec3(3, 0, 4) - CameraPosition());
  EXPECT_NEAR(glm::dot(camera->transform().forward(), toPlayer), 1.0f, 1e-5f);
  EXPECT_NEAR(camera->transform().right().y, 0.0f, 1e-5f) << "the horizon stays level";
  // The target destroyed: the camera stays where it was.
  runtime.DestroyImmediate(player);
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(CameraPosition(), glm::vec3(3, 10, -4));
}

TEST_F(CameraBrainTest, DampingCatchesUpWithAMovingTarget) {
  GameObject* player = scene.CreateGameObject("Player");
  VirtualCamera* v = Vcam("follow", 10, {0, 0, 0});
  v->follow = player;
  v->followOffset = {0, 10, 0};
  v->damping = 0.2f;
  // With the player still at x 0 this frame leaves x at 0, so the later values measure the
  // catching up alone.
  runtime.Advance(1.0 / 60);
  player->transform().SetPosition({10, 0, 0});
  runtime.Advance(1.0 / 60);
  EXPECT_GT(CameraPosition().x, 0);
  // One frame may close less than a fifth of the gap of 10, while 2 s, ten times the damping
  // value, must close it to within 0.01.
  EXPECT_LT(CameraPosition().x, 2);
  runtime.Advance(2.0);
  EXPECT_NEAR(CameraPosition().x, 10, 0.01f);
}

TEST(CameraState, EaseInOutIsSlowAtBothEndsAndMonotonic) {
  EXPECT_EQ(EaseInOut(0), 0);
  EXPECT_EQ(EaseInOut(1), 1);
  EXPECT_NEAR(EaseInOut(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(EaseInOut(0.1f), 0.01f);
  EXPECT_GT(EaseInOut(0.9f), 0.99f);
  // Near the end t + 0.01 can pass 1; the comparison still holds because input outside 0 to 1 is
  // clamped, as the last two checks show.
  for (float t = 0; t < 1; t += 0.01f) EXPECT_LE(EaseInOut(t), EaseInOut(t + 0.01f));
  EXPECT_EQ(EaseInOut(-3), 0);
  EXPECT_EQ(EaseInOut(7), 1);
}

TEST(CameraState, ShowsRightOnTheRightAndUpOnTop) {
  // Looking down from above with +z toward the top of the screen: +x must land on the screen's right.
  Runtime runtime;
  auto* camera = runtime.CreateScene("s").CreateGameObject("cam")->AddComponent<Camera>();
  camera->transform().SetPosition({0, 20, 0});
  // The view direction lies along the y axis, so y cannot serve as the up hint; +z fixes the roll
  // instead.
  camera->transform().SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
  const glm::vec2 screen(1280, 720);
  auto right = camera->WorldToScreenPoint({5, 0, 0}, screen);
  auto top = camera->WorldToScreenPoint({0, 0, 5}, screen);
  ASSERT_TRUE(right && top);
  EXPECT_GT(right->x, 640);
  EXPECT_NEAR(right->y, 360, 1e-3f);
  EXPECT_GT(top->y, 360);
  EXPECT_FALSE(camera->WorldToScreenPoint({0, 40, 0}, screen)) << "behind the camera";
  glm::vec3 origin, direction;
  camera->ScreenPointToRay(*right, screen, origin, direction);
  // Solves origin.y + t * direction.y = 0 to meet the ground plane, which takes the screen point
  // back to the world point it came from.
  glm::vec3 hit = origin + direction * ((0 - origin.y) / direction.y);
  EXPECT_NEAR(glm::distance(hit, glm::vec3(5, 0, 0)), 0, 1e-3f);
}

}  // namespace
}  // namespace engine
