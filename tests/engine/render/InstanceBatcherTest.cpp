/*
 * Checks that mesh renderers are grouped into batches, one for each combination of mesh, material,
 * shadow casting and render queue, and that an update rebuilds no more than it has to. Active and
 * enabled renderers are listed in the runtime's registry; the batcher turns that list into
 * batches, whose revisions tell which ones were rebuilt. Culling follows an update and marks
 * renderers and batches as visible. Changes reach the batches at the next update, so the tests
 * call it after each group of changes. The last test checks the registry alone.
 */
#include "engine/render/InstanceBatcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraState.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshNames.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// A scene of renderers and the batcher fed from the runtime's registry, as the renderer feeds it.
class InstanceBatcherTest : public testing::Test {
 protected:
  MeshRenderer* Add(const char* mesh, glm::vec3 position = glm::vec3(0)) {
    GameObject* o = scene.CreateGameObject(mesh);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    return r;
  }
  // Passes the list together with its version, the number by which the registry signals that its
  // list has changed.
  InstanceBatcher::UpdateResult Update() {
    RenderRegistry& registry = runtime.System<RenderRegistry>();
    return batcher.Update(registry.meshRenderers(), registry.meshRenderersVersion(), library);
  }
  // Finds the first batch with this mesh and material, or null if there is none. Shadow casting
  // and render queue are not compared, so a mesh split by those gives whichever batch comes first.
  // The pointer leads into the batcher's own list, so fetch it again after an update.
  const InstanceBatch* BatchOf(const char* mesh, MeshMaterial material = MeshMaterial::Lit) {
    for (const InstanceBatch& b : batcher.batches()) {
      if (b.key.mesh == library.Find(mesh) && b.key.material == material) return &b;
    }
    return nullptr;
  }

  Runtime runtime;
  Scene& scene = runtime.CreateScene("batches");
  MeshLibrary library;
  InstanceBatcher batcher;
};

TEST_F(InstanceBatcherTest, OneDrawCallPerMeshWhateverTheNumberOfObjects) {
  const char* meshes[] = {MeshNames::kHexTile, MeshNames::kTreeConifer, MeshNames::kRock, MeshNames::kCrop};
  for (int i = 0; i < 400; ++i) Add(meshes[i % 4], {static_cast<float>(i), 0, 0});
  Update();
  EXPECT_EQ(batcher.drawCallCount(), 4);
  EXPECT_EQ(batcher.instanceCount(), 400u);
  for (const char* mesh : meshes) EXPECT_EQ(BatchOf(mesh)->instances.size(), 100u) << mesh;
  // Material and shadow casting split a mesh's batch; colours do not.
  Add(MeshNames::kRock)->SetMaterial(MeshMaterial::Unlit);
  Add(MeshNames::kRock)->SetCastShadows(false);
  Add(MeshNames::kRock)->SetColor({1, 0, 0, 1});
  Update();
  // The four batches from before, plus one for the unlit rock and one for the rock without
  // shadows. The red rock joins the existing rock batch, because colour is stored per instance.
  EXPECT_EQ(batcher.drawCallCount(), 6);
  // So does the render queue, which orders the draws.
  MeshRenderer* silhouette = Add(MeshNames::kRock);
  silhouette->SetRenderQueue(1998);
  Update();
  EXPECT_EQ(batcher.drawCallCount(), 7);
  const auto& batches = batcher.batches();
  EXPECT_EQ(std::count_if(batches.begin(), batches.end(), [](const InstanceBatch& b) { return b.key.renderQueue == 1998; }), 1);
}

TEST_F(InstanceBatcherTest, HiddenObjectsAreNotDrawn) {
  MeshRenderer* shown = Add(MeshNames::kRock);
  MeshRenderer* disabled = Add(MeshNames::kRock);
  MeshRenderer* inactive = Add(MeshNames::kRock);
  GameObject* parent = scene.CreateGameObject("closed tile");
  // Active and enabled itself, and hidden through its parent alone, so this covers inactivity
  // inherited down the hierarchy.
  MeshRenderer* underInactiveParent = Add(MeshNames::kRock);
  underInactiveParent->gameObject().SetParentObject(parent);
  disabled->SetEnabled(false);
  inactive->gameObject().SetActive(false);
  parent->SetActive(false);
  Update();
  ASSERT_NE(BatchOf(MeshNames::kRock), nullptr);
  ASSERT_EQ(BatchOf(MeshNames::kRock)->instances.size(), 1u);
  EXPECT_EQ(BatchOf(MeshNames::kRock)->instances[0].model, shown->transform().localToWorldMatrix());

  // Showing them again (a tile opening) brings them back; hiding all leaves no batch at all.
  parent->SetActive(true);
  disabled->SetEnabled(true);
  EXPECT_TRUE(Update().rebuiltAll);
  // The shown, the re-enabled and the re-parented rock; the one whose own object was made inactive
  // stays out.
  EXPECT_EQ(BatchOf(MeshNames::kRock)->instances.size(), 3u);
  for (MeshRenderer* r : {shown, disabled, underInactiveParent}) r->gameObject().SetActive(false);
  Update();
  EXPECT_EQ(batcher.drawCallCount(), 0);
}

TEST_F(InstanceBatcherTest, RebuildsOnlyTheBatchOfWhatMovedOrChanged) {
  MeshRenderer* tree = Add(MeshNames::kTreeRound);
  Add(MeshNames::kTreeRound, {5, 0, 0});
  Add(MeshNames::kRock, {9, 0, 0});
  Update();
  // Revisions are copied as numbers, since the batches themselves change with the updates below.
  const std::uint64_t treeRevision = BatchOf(MeshNames::kTreeRound)->revision;
  const std::uint64_t rockRevision = BatchOf(MeshNames::kRock)->revision;

  InstanceBatcher::UpdateResult still = Update();
  EXPECT_FALSE(still.rebuiltAll);
  EXPECT_EQ(still.batchesRebuilt, 0) << "nothing moved, nothing is rebuilt";

  tree->transform().SetPosition({0, 0, 3});
  InstanceBatcher::UpdateResult moved = Update();
  EXPECT_FALSE(moved.rebuiltAll);
  EXPECT_EQ(moved.batchesRebuilt, 1);
  EXPECT_NE(BatchOf(MeshNames::kTreeRound)->revision, treeRevision);
  EXPECT_EQ(BatchOf(MeshNames::kRock)->revision, rockRevision);
  // The tree was added before the other round tree and is expected at index 0. Column 3 of a glm
  // matrix holds the translation.
  EXPECT_EQ(glm::vec3(BatchOf(MeshNames::kTreeRound)->instances[0].model[3]), glm::vec3(0, 0, 3));

  // A parent's move moves its children's instances too.
  GameObject* cart = scene.CreateGameObject("cart");
  Add(MeshNames::kRock)->gameObject().SetParentObject(cart, false);
  // Takes in the newly added rock, so that the next update counts the cart's move alone.
  Update();
  cart->transform().SetPosition({0, 2, 0});
  // The cart has no renderer of its own; the one rebuilt batch is that of the rock under it.
  EXPECT_EQ(Update().batchesRebuilt, 1);
  bool found = false;
  for (const InstanceData& d : BatchOf(MeshNames::kRock)->instances)
    found |= glm::vec3(d.model[3]) == glm::vec3(0, 2, 0);
  EXPECT_TRUE(found);

  // Colour is instance data and no part of the batch key, so the tree stays in its batch and that
  // batch alone is rebuilt.
  tree->SetColor({0.5f, 0.2f, 0.1f, 1});
  EXPECT_EQ(Update().batchesRebuilt, 1);
  EXPECT_EQ(BatchOf(MeshNames::kTreeRound)->instances[0].color, glm::vec4(0.5f, 0.2f, 0.1f, 1));

  tree->SetMesh(MeshNames::kTreeConifer);
  EXPECT_TRUE(Update().rebuiltAll) << "another mesh moves it to another batch";
  EXPECT_EQ(BatchOf(MeshNames::kTreeRound)->instances.size(), 1u);
  EXPECT_EQ(BatchOf(MeshNames::kTreeConifer)->instances.size(), 1u);
}

// A renderer's own pose sits under its object's: the object's moves carry it, and changing the pose
// rebuilds only its batch.
TEST_F(InstanceBatcherTest, ALocalPoseIsAppliedUnderTheObjectsTransform) {
  MeshRenderer* part = Add(MeshNames::kTreeRound, {10, 0, 0});
  part->transform().SetLocalScale(glm::vec3(2));
  part->SetLocalPose(glm::translate(glm::mat4(1), glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), glm::vec3(0.5f)));
  Update();
  const glm::mat4& model = BatchOf(MeshNames::kTreeRound)->instances[0].model;
  // The object's scale of 2 applies to the pose's offset as well: (10, 0, 0) + 2 * (0, 1, 0) =
  // (10, 2, 0). The scales multiply to 2 * 0.5 = 1, the length checked next.
  EXPECT_EQ(glm::vec3(model[3]), glm::vec3(10, 2, 0));
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(model[0])), 1.0f);

  part->transform().SetPosition({0, 0, 0});
  Update();
  EXPECT_EQ(glm::vec3(BatchOf(MeshNames::kTreeRound)->instances[0].model[3]), glm::vec3(0, 2, 0));

  part->SetLocalPose(glm::translate(glm::mat4(1), glm::vec3(0, 0, 3)));
  InstanceBatcher::UpdateResult changed = Update();
  EXPECT_FALSE(changed.rebuiltAll);
  EXPECT_EQ(changed.batchesRebuilt, 1);
  // The new pose replaces the old one and does not add to it: 2 * (0, 0, 3) = (0, 0, 6), with
  // nothing left of the earlier offset in y.
  EXPECT_EQ(glm::vec3(BatchOf(MeshNames::kTreeRound)->instances[0].model[3]), glm::vec3(0, 0, 6));
  part->ClearLocalPose();
  Update();
  EXPECT_EQ(BatchOf(MeshNames::kTreeRound)->instances[0].model, part->transform().localToWorldMatrix());
}

TEST_F(InstanceBatcherTest, AnUnknownMeshIsLoggedOnceAndNotDrawn) {
  LogCapture log;
  Add("Windmill");
  Add("Windmill");
  Update();
  EXPECT_EQ(batcher.drawCallCount(), 0);
  EXPECT_EQ(log.Count(LogType::Warning, "'Windmill'"), 1u);
  // Registered later (the game adds its own shapes), it appears.
  library.Register("Windmill", library.Get(library.Find(MeshNames::kCube)));
  // Neither renderer has changed since the last update, so the batcher has to notice by itself
  // that the library now knows the name.
  Update();
  EXPECT_EQ(batcher.drawCallCount(), 1);
  EXPECT_EQ(batcher.instanceCount(), 2u);
}

TEST_F(InstanceBatcherTest, CullingTellsWhatACameraSees) {
  MeshRenderer* ahead = Add(MeshNames::kRock, {0, 0, 20});
  MeshRenderer* behind = Add(MeshNames::kRock, {0, 0, -20});
  // At depth 20 the view reaches no more than 20 * tan(20 degrees) * 16/9, about 13 units, to
  // either side, so x = 200 is far outside.
  MeshRenderer* farAside = Add(MeshNames::kTreeRound, {200, 0, 20});
  // Placed where the visible rock is, so that being disabled is the one reason for it not to be
  // seen.
  MeshRenderer* disabled = Add(MeshNames::kRock, {0, 0, 20});
  disabled->SetEnabled(false);
  Update();
  // A camera at the origin looking along +z.
  CameraState view;
  const glm::mat4 viewProjection = CameraState::Projection(40, 16.0f / 9.0f, 0.3f, 400) * view.ViewMatrix();
  batcher.Cull({Frustum::FromMatrix(viewProjection)});
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(farAside->isVisible());
  EXPECT_FALSE(disabled->isVisible());
  // One rock in view is enough for the whole batch to be drawn, although the rock behind the
  // camera shares it.
  EXPECT_TRUE(BatchOf(MeshNames::kRock)->visible);
  EXPECT_FALSE(BatchOf(MeshNames::kTreeRound)->visible) << "a batch wholly out of view is skipped";
  // Any camera counts.
  CameraState back;
  back.rotation = LookRotation({0, 0, -1});
  // A renderer counts as visible if at least one of the frusta holds it; the second camera looks
  // along -z and takes in the rock behind.
  batcher.Cull({Frustum::FromMatrix(viewProjection),
                Frustum::FromMatrix(CameraState::Projection(40, 1.5f, 0.3f, 400) * back.ViewMatrix())});
  EXPECT_TRUE(behind->isVisible());
  ahead->SetEnabled(false);
  // Neither an update nor a cull runs in between: visibility drops as soon as the renderer is
  // disabled.
  EXPECT_FALSE(ahead->isVisible()) << "a disabled renderer is not visible";
}

TEST(RenderRegistry, ComponentsJoinWhileActiveAndEnabledAndLeaveWhenDestroyed) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  std::vector<MeshRenderer*> renderers;
  renderers.reserve(5);
  for (int i = 0; i < 5; ++i) renderers.push_back(scene.CreateGameObject("r")->AddComponent<MeshRenderer>());
  RenderRegistry& registry = runtime.System<RenderRegistry>();
  // No frame has been advanced: the renderers join the registry as they are added.
  ASSERT_EQ(registry.meshRenderers().size(), 5u);
  const auto version = registry.meshRenderersVersion();
  // Leaves renderers[1] dangling, so it must not be used from here on.
  runtime.DestroyImmediate(&renderers[1]->gameObject());
  renderers[3]->SetEnabled(false);
  EXPECT_GT(registry.meshRenderersVersion(), version);
  // Sorts a copy, so the check does not depend on the order in which the registry keeps its list.
  std::vector<MeshRenderer*> listed = registry.meshRenderers();
  std::sort(listed.begin(), listed.end());
  std::vector<MeshRenderer*> expected = {renderers[0], renderers[2], renderers[4]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  renderers[3]->SetEnabled(true);
  // Enabling it a second time must not list it twice: three remained, and one returns.
  renderers[3]->SetEnabled(true);
  EXPECT_EQ(registry.meshRenderers().size(), 4u);
}

}  // namespace
}  // namespace engine
