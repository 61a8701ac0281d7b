/*
 * Checks that a camera stands back far enough to show a set of spheres whole: first the distance
 * calculation alone, then the group that supplies the spheres and the virtual camera that frames
 * it. Framing is judged by building a frustum from the resulting pose and testing each sphere
 * against it, not by comparing with fixed distances. The group tests advance no frames: they ask
 * the group directly and update the virtual camera by hand.
 */
#include "engine/render/CameraFraming.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraState.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/Frustum.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

// Shared by the distance calculation and the frustum that judges it; with different values the two
// would not describe the same view.
constexpr float kFov = 40.0f;
constexpr float kNear = 0.3f;

Frustum ViewFrom(const glm::vec3& position, const glm::quat& rotation, float aspect) {
  CameraState s{position, rotation, kFov};
  return Frustum::FromMatrix(CameraState::Projection(kFov, aspect, kNear, 1000) * s.ViewMatrix());
}

// Takes slack off each radius, so that a sphere just touching a side of the view does not fail
// through rounding. With a slack of 0 the whole sphere must fit.
bool AllInside(const Frustum& f, const std::vector<FramingSphere>& spheres, float slack) {
  for (const FramingSphere& s : spheres) {
    if (!f.ContainsSphere(s.center, s.radius - slack)) return false;
  }
  return true;
}

// Stood back by the computed distance, the camera shows every sphere whole; a little closer, it does not.
TEST(CameraFraming, BacksOffJustEnoughToShowEveryMember) {
  struct Case {
    const char* name;
    std::vector<FramingSphere> spheres;
    glm::quat rotation;
    float aspect;
  };
  // Looks down at about 50 degrees below the horizontal, since atan(1.2 / 1) is about 50.
  const glm::quat topDown = LookRotation({0, -1.2f, 1});
  const std::vector<Case> cases = {
      {"one sphere", {{{0, 0, 0}, 1}}, topDown, 16.0f / 9.0f},
      {"player and a far station, landscape", {{{0, 0, 0}, 1}, {{30, 0, 8}, 3}}, topDown, 16.0f / 9.0f},
      {"the same in portrait: wider spread needs more distance",
       {{{0, 0, 0}, 1}, {{30, 0, 8}, 3}},
       topDown,
       9.0f / 16.0f},
      {"spread in depth", {{{0, 0, -10}, 1}, {{0, 0, 25}, 1}, {{-4, 3, 2}, 2}}, topDown, 1.0f},
      {"looking straight along z", {{{5, 5, 0}, 1}, {{-5, -5, 0}, 1}}, glm::quat(1, 0, 0, 0), 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 pivot(0);
    // Averages the centres, so spheres at (0, 0, 0) and (30, 0, 8) give the pivot (15, 0, 4).
    for (const FramingSphere& s : c.spheres) pivot += s.center / static_cast<float>(c.spheres.size());
    const float d = CameraFraming::DistanceToFit(c.spheres, pivot, c.rotation, kFov, c.aspect, kNear);
    // Cameras look along their local +z, so backing off means going along the rotated -z.
    const glm::vec3 back = c.rotation * glm::vec3(0, 0, -1);
    EXPECT_TRUE(AllInside(ViewFrom(pivot + back * d, c.rotation, c.aspect), c.spheres, 1e-3f));
    // Coming 3% closer must cut into at least one sphere. This catches a distance that is merely
    // large enough instead of the smallest that fits.
    EXPECT_FALSE(AllInside(ViewFrom(pivot + back * (d * 0.97f), c.rotation, c.aspect), c.spheres, 0));
  }
  EXPECT_EQ(CameraFraming::DistanceToFit({}, {}, glm::quat(1, 0, 0, 0), kFov, 1, kNear), 0);
}

TEST(CameraFraming, PortraitNeedsMoreRoomForASideBySideGroup) {
  const std::vector<FramingSphere> spheres = {{{-10, 0, 0}, 1}, {{10, 0, 0}, 1}};
  const glm::quat r(1, 0, 0, 0);
  // The two aspects differ by a factor of (16/9) / (9/16), about 3.16. The bound of 2.5 leaves a
  // margin below that.
  EXPECT_GT(CameraFraming::DistanceToFit(spheres, {}, r, kFov, 9.0f / 16.0f, kNear),
            CameraFraming::DistanceToFit(spheres, {}, r, kFov, 16.0f / 9.0f, kNear) * 2.5f);
}

class TargetGroupTest : public testing::Test {
 protected:
  GameObject* Member(glm::vec3 p) {
    GameObject* o = scene.CreateGameObject("member");
    o->transform().SetPosition(p);
    return o;
  }
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  CameraTargetGroup* group = scene.CreateGameObject("group")->AddComponent<CameraTargetGroup>();
};

TEST_F(TargetGroupTest, CentreIsWeightedAndDeadOrHiddenMembersDropOut) {
  GameObject* player = Member({0, 0, 0});
  GameObject* station = Member({9, 0, 0});
  GameObject* gone = Member({100, 0, 0});
  group->AddMember(player, 2, 1);  // the character's forward point weighs twice
  group->AddMember(station, 1, 3);
  group->AddMember(gone, 1, 1);
  group->AddMember(player, 2, 1.5f);  // again: updated, not doubled
  EXPECT_EQ(group->targets.size(), 3u);
  EXPECT_EQ(group->targets[0].radius, 1.5f);
  runtime.DestroyImmediate(gone);
  // Weights 2 and 1 give (2 * 0 + 1 * 9) / 3 = 3. Had the destroyed member still counted, x would
  // be (9 + 100) / 4 = 27.25.
  EXPECT_EQ(group->Center(), glm::vec3(3, 0, 0));
  station->SetActive(false);
  EXPECT_EQ(group->Center(), glm::vec3(0));
  player->SetActive(false);
  EXPECT_TRUE(group->IsEmpty());
  group->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(group->Center(), glm::vec3(1, 2, 3)) << "an empty group sits at its own place";
  group->RemoveMember(player);
  EXPECT_EQ(group->FindMember(player), -1);
}

TEST_F(TargetGroupTest, AVirtualCameraFramesItsGroupFromItsOwnAngle) {
  group->AddMember(Member({0, 0, 0}), 2, 1);
  group->AddMember(Member({24, 0, 10}), 1, 2);
  auto* vcam = scene.CreateGameObject("tile camera")->AddComponent<VirtualCamera>();
  vcam->transform().SetRotation(LookRotation({0, -1, 0.8f}));
  vcam->targetGroup = group;
  vcam->fieldOfView = kFov;
  // Far below the distance these spheres need, so the lower clamp does not decide the result.
  vcam->minDistance = 1;
  vcam->UpdateState(0, 1.0f);
  const CameraState& s = vcam->state();
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(s.rotation, vcam->transform().rotation())), 1.0f, 1e-6f)
      << "the framing keeps the authored angle";
  std::vector<FramingSphere> spheres;
  group->GetSpheres(spheres);
  EXPECT_TRUE(AllInside(ViewFrom(s.position, s.rotation, 1.0f), spheres, 1e-3f));
  EXPECT_NEAR(glm::dot(glm::normalize(group->Center() - s.position), s.forward()), 1.0f, 1e-4f)
      << "aimed at the group's centre";
  EXPECT_EQ(vcam->transform().position(), s.position);

  // Distances are clamped; an emptied group leaves the camera where it is.
  vcam->maxDistance = 5;
  // The group needs far more than 5, so the upper clamp wins: the camera stands exactly that far
  // from the centre even though the members no longer fit.
  vcam->UpdateState(0, 1.0f);
  EXPECT_NEAR(glm::distance(vcam->state().position, group->Center()), 5.0f, 1e-3f);
  const glm::vec3 before = vcam->transform().position();
  for (auto& t : group->targets) t.object->SetActive(false);
  vcam->UpdateState(0, 1.0f);
  EXPECT_EQ(vcam->state().position, before);
}

}  // namespace
}  // namespace engine
