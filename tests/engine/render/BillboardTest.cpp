#include "engine/render/Billboard.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

bool Faces(const Billboard& billboard, const Camera& camera) {
  const glm::quat a = billboard.transform().rotation();
  const glm::quat b = camera.transform().rotation();
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A main camera looking down at an angle, and labels that are turned to it once a frame.
class BillboardTest : public testing::Test {
 protected:
  BillboardTest() {
    GameObject* o = scene.CreateGameObject("Main Camera");
    o->SetTag("MainCamera");
    camera = o->AddComponent<Camera>();
    camera->transform().SetRotation(Yaw(30) * glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
  }
  Billboard* Label(const char* name, GameObject* parent = nullptr) {
    return scene.CreateGameObject(name, parent)->AddComponent<Billboard>();
  }

  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  Camera* camera = nullptr;
};

TEST_F(BillboardTest, FollowsTheCameraItsOwnMovesAndItsParentsTurns) {
  Billboard* label = Label("label");
  GameObject* holder = scene.CreateGameObject("holder");
  Billboard* carried = Label("carried", holder);
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*label, *camera));
  EXPECT_TRUE(Faces(*carried, *camera));

  // The camera turns: every billboard follows in the same frame.
  camera->transform().SetRotation(Yaw(-70));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*label, *camera));
  EXPECT_TRUE(Faces(*carried, *camera));
  EXPECT_EQ(runtime.System<BillboardFacing>().lastChecked(), 2u);

  // A still camera over still labels: nothing is looked at.
  runtime.Advance(kFrame);
  EXPECT_EQ(runtime.System<BillboardFacing>().lastChecked(), 0u);

  // Something else turns one label, or the object carrying another: those two are turned back.
  label->transform().SetRotation(Yaw(10));
  holder->transform().SetRotation(Yaw(120));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*label, *camera));
  EXPECT_TRUE(Faces(*carried, *camera));
}

TEST_F(BillboardTest, ABillboardUnderABillboardIsTurnedAfterItsParent) {
  Billboard* outer = Label("outer");
  Billboard* inner = Label("inner", &outer->gameObject());
  inner->transform().SetLocalRotation(Yaw(45));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*outer, *camera));
  EXPECT_TRUE(Faces(*inner, *camera));
  camera->transform().SetRotation(Yaw(80));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*outer, *camera));
  EXPECT_TRUE(Faces(*inner, *camera));
}

TEST_F(BillboardTest, DisabledOrDestroyedBillboardsAreLeftAloneAndANewCameraIsSeen) {
  Billboard* kept = Label("kept");
  Billboard* hidden = Label("hidden");
  Billboard* gone = Label("gone");
  runtime.Advance(kFrame);
  // Moved, then taken away in the same frame: nothing of them is kept.
  hidden->transform().SetPosition({1, 0, 0});
  gone->transform().SetPosition({2, 0, 0});
  hidden->gameObject().SetActive(false);
  runtime.Destroy(&gone->gameObject());
  const glm::quat hiddenBefore = hidden->transform().rotation();
  camera->transform().SetRotation(Yaw(-20));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*kept, *camera));
  EXPECT_EQ(hidden->transform().rotation(), hiddenBefore);

  // Shown again, it catches up.
  hidden->gameObject().SetActive(true);
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*hidden, *camera));

  // The camera replaced by another: the labels turn to the new one.
  runtime.DestroyImmediate(&camera->gameObject());
  GameObject* o = scene.CreateGameObject("Other Camera");
  o->SetTag("MainCamera");
  camera = o->AddComponent<Camera>();
  camera->transform().SetRotation(Yaw(150));
  runtime.Advance(kFrame);
  EXPECT_TRUE(Faces(*kept, *camera));
  EXPECT_TRUE(Faces(*hidden, *camera));
}

}  // namespace
}  // namespace engine
