#include "game/fx/CanvasCulling.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/render/Frustum.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"

using namespace pellora;

namespace {

// Culls the scene's renderers against a camera at the origin looking down +z, as the renderer does.
void Cull(engine::Runtime& runtime, engine::InstanceBatcher& batcher) {
  auto& registry = runtime.System<engine::RenderRegistry>();
  batcher.Update(registry.meshRenderers(), registry.meshRenderersVersion(), runtime.System<engine::MeshLibrary>());
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
  glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  batcher.Cull({engine::Frustum::FromMatrix(projection * view)});
}

}  // namespace

TEST(CanvasCulling, FollowsTheTargetsVisibilityOnlyWhenItChanges) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* building = scene.CreateGameObject("building");
  auto* renderer = building->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::MeshNames::kRock);
  building->transform().SetPosition({0, 0, 10});  // in front of the camera
  engine::GameObject* label = scene.CreateGameObject("label", building);
  auto* canvas = label->AddComponent<engine::Canvas>();
  auto* animator = label->AddComponent<engine::Animator>();
  auto* culling = label->AddComponent<CanvasCulling>();
  culling->cullingTargetRenderer = renderer;
  culling->canvases = {canvas};
  culling->animators = {animator};

  engine::InstanceBatcher batcher;
  Cull(runtime, batcher);
  ASSERT_TRUE(renderer->isVisible());
  canvas->SetEnabled(false);  // a state the component has not caused
  runtime.Advance(1.0 / 60);
  EXPECT_TRUE(culling->isVisible);
  EXPECT_TRUE(canvas->enabled());  // the first visible frame enables everything
  EXPECT_TRUE(animator->enabled());

  animator->SetEnabled(false);
  runtime.Advance(1.0 / 60);
  EXPECT_FALSE(animator->enabled());  // no change of visibility: nothing touched

  building->transform().SetPosition({0, 0, -10});  // behind the camera
  Cull(runtime, batcher);
  ASSERT_FALSE(renderer->isVisible());
  runtime.Advance(1.0 / 60);
  EXPECT_FALSE(culling->isVisible);
  EXPECT_FALSE(canvas->enabled());
}
