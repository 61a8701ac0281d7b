/*
 * Checks what a resource looks like as its health changes, in two forms: step objects switched on
 * one at a time, and renderers that are given the meshes of the current step. A hit on the
 * Resource makes its ResourceVisual select the step for the health lost, play pooled particles and
 * fly icons if an animation is set; regrowth brings back the first step. The builders assemble
 * everything under an inactive root and activate it last, because the visual draws its first step
 * on activation. Both forms must also restore their step when the tile they stand on opens.
 */
#include "game/resources/ResourceVisual.h"

#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/resources/PooledParticleSystem.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimationChop.h"
#include "game/resources/ResourceStepsSO.h"
#include "game/world/TileHexa.h"

using namespace resources_test;
using namespace pellora;

namespace {

class ResourceVisualTest : public ResourcesFixture {
 protected:
  // A resource of `health` points whose visual child has `steps` step objects, each with a renderer.
  void Build(int health, int steps) {
    // The holder is needed by the hits that follow, since OnHit takes one.
    WithTool();
    engine::GameObject* root = scene.CreateGameObject("Tree", nullptr, false);
    resource = root->AddComponent<Resource>();
    resource->m_Currency = &wood;
    resource->m_Health = health;
    // The total is twice the health, so a hit of one point grants 2 of the currency, whatever
    // health is passed in.
    resource->m_TotalValue = health * 2;
    engine::GameObject* visualObject = scene.CreateGameObject("Visual", root);
    for (int i = 0; i < steps; ++i) {
      // The step objects start inactive, so a step that shows up afterwards was switched on by the
      // visual.
      engine::GameObject* step = scene.CreateGameObject("Step" + std::to_string(i), visualObject, false);
      renderers.push_back(step->AddComponent<engine::MeshRenderer>());
    }
    visual = visualObject->AddComponent<ResourceVisual>();
    for (engine::MeshRenderer* r : renderers) visual->m_StepsObject.push_back(&r->gameObject());
    visual->m_ParticlesOnHit = &sparks;
    visual->m_ResourceAnimation = chop = visualObject->AddComponent<ResourceAnimationChop>();
    // Activation comes last, once the steps, particles and animation are assigned.
    root->SetActive(true);
  }
  // A holder without a tool asset is enough because the tests call OnHit directly and skip
  // CanBeHit.
  void WithTool() { holder = scene.CreateGameObject("Tool")->AddComponent<ToolHolder>(); }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // A step is visible only if its renderer is enabled and its object is active up to the root,
    // so hiding by either means counts.
    for (engine::MeshRenderer* r : renderers) shown.push_back(r->enabled() && r->gameObject().activeInHierarchy());
    return shown;
  }

  ToolHolder* holder = nullptr;
  Resource* resource = nullptr;
  ResourceVisual* visual = nullptr;
  ResourceAnimationChop* chop = nullptr;
  std::vector<engine::MeshRenderer*> renderers;
  // A short burst: it does not loop, and 0.2 s of emission plus 0.2 s of lifetime means it has
  // died out after about 0.4 s.
  engine::FunctionTemplate sparks{"Sparks", [](engine::GameObject& g) {
                                    auto* particles = g.AddComponent<engine::ParticleSystem>();
                                    particles->looping = false;
                                    particles->duration = 0.2f;
                                    particles->startLifetime = 0.2f;
                                    particles->playOnAwake = false;
                                    g.AddComponent<PooledParticleSystem>();
                                  }};
};

}  // namespace

TEST_F(ResourceVisualTest, ShowsTheStepOfTheHealthLostAndTheFullLookOnRegrowth) {
  // With three points and three steps, each lost point moves one step on: losses of 0, 1 and 2
  // show steps 0, 1 and 2, and a loss of 3 lies past the end.
  Build(3, 3);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  resource->OnHit(*holder);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  resource->OnHit(*holder);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  resource->OnHit(*holder);
  // Past the last step object nothing is shown (the previous step is still hidden).
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  // Just over the default regrowth delay of 5 s.
  runtime.Advance(5.1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(ResourceVisualTest, HitParticlesGoBackToThePoolWhenTheyStop) {
  Build(4, 2);
  resource->OnHit(*holder);
  resource->OnHit(*holder);
  // No time passes between the two hits, so both bursts are alive at once and need an instance
  // each.
  EXPECT_EQ(visual->PlayingParticleCount(), 2u);
  ASSERT_NE(pools->FindPool(sparks), nullptr);
  EXPECT_EQ(pools->FindPool(sparks)->CountUsedItems(), 2);
  // Each hit also flies its icons: two per hit here.
  EXPECT_EQ(pools->FindPool(icon)->CountUsedItems(), 4);
  // Longer than the burst's 0.4 s, so the stopped particles have been noticed and returned.
  runtime.Advance(1.0);
  EXPECT_EQ(visual->PlayingParticleCount(), 0u);
  EXPECT_EQ(pools->FindPool(sparks)->CountUsedItems(), 0);
  runtime.Advance(0.5);
  EXPECT_EQ(pools->FindPool(icon)->CountUsedItems(), 0);
}

TEST_F(ResourceVisualTest, DisablingReleasesParticlesStillPlaying) {
  Build(4, 2);
  resource->OnHit(*holder);
  // Only one burst was spawned, so the first container holds it.
  engine::GameObject& particles = *pools->FindPool(sparks)->Containers().front().Item;
  // While playing, the burst hangs under the visual and would be destroyed along with it;
  // releasing it moves it back under the manager.
  EXPECT_EQ(particles.parentObject(), &visual->gameObject());
  visual->SetEnabled(false);
  EXPECT_EQ(visual->PlayingParticleCount(), 0u);
  EXPECT_EQ(pools->FindPool(sparks)->CountUsedItems(), 0);
  EXPECT_EQ(particles.parentObject(), &pools->gameObject());
}

namespace {

// Opening a tile switches every renderer on it on; the resource's visual keeps only its current step.
TEST_F(ResourceVisualTest, OpeningItsTileShowsOnlyTheCurrentStepAgain) {
  // The tile is active before the resource is built below it, so the visual can find it among its
  // parents when it is activated.
  engine::GameObject* tileObject = scene.CreateGameObject("Tile", nullptr, false);
  auto* tile = tileObject->AddComponent<TileHexa>();
  WithTool();
  tileObject->SetActive(true);
  engine::GameObject* root = scene.CreateGameObject("Tree2", tileObject, false);
  auto* second = root->AddComponent<Resource>();
  second->m_Currency = &wood;
  second->m_Health = 3;
  second->m_TotalValue = 6;
  engine::GameObject* visualObject = scene.CreateGameObject("Visual", root);
  std::vector<engine::MeshRenderer*> steps;
  for (int i = 0; i < 4; ++i) {
    steps.push_back(scene.CreateGameObject("Step" + std::to_string(i), visualObject)->AddComponent<engine::MeshRenderer>());
  }
  auto* secondVisual = visualObject->AddComponent<ResourceVisual>();
  for (engine::MeshRenderer* r : steps) secondVisual->m_StepsObject.push_back(&r->gameObject());
  root->SetActive(true);
  second->OnHit(*holder);  // one point lost: step 1 shown

  for (engine::MeshRenderer* r : steps) r->SetEnabled(true);  // what the tile does as it opens
  // The order matters: the renderers are switched on first and the event comes after, which lets
  // the visual correct them.
  tile->OnActivate.Invoke(false);
  std::vector<bool> shown;
  for (engine::MeshRenderer* r : steps) shown.push_back(r->enabled());
  // Only the renderers' own flags are compared here, since the step objects themselves were
  // created active.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false}));
}

}  // namespace

namespace {

// The light form: the visual's own renderers draw the meshes of the current step, placed under it.
class ResourceStepMeshesTest : public ResourceVisualTest {
 protected:
  // Builds a resource whose renderers all sit on the visual object itself. No animation is
  // assigned, so hits in these tests fly no icons.
  void BuildMeshes(int health, std::vector<std::vector<ResourceStepsSO::StepMesh>> meshes, int rendererCount = 2,
                   engine::GameObject* parent = nullptr) {
    // The visual keeps a pointer to this member, so it is filled before activation and lives as
    // long as the fixture.
    steps.m_Steps = std::move(meshes);
    WithTool();
    engine::GameObject* root = scene.CreateGameObject("Cactus", parent, false);
    resource = root->AddComponent<Resource>();
    resource->m_Currency = &wood;
    resource->m_Health = health;
    resource->m_TotalValue = health;
    engine::GameObject* visualObject = scene.CreateGameObject("Visual", root);
    // The renderers are added before activation, so they are there when the first step is drawn.
    // Their order is the order in which a step's meshes are assigned.
    for (int i = 0; i < rendererCount; ++i) own.push_back(visualObject->AddComponent<engine::MeshRenderer>());
    visual = visualObject->AddComponent<ResourceVisual>();
    visual->m_Steps = &steps;
    visual->m_ParticlesOnHit = &sparks;
    visual->m_ParticlesOnHitOffset = {0, 1.5f, 0};
    root->SetActive(true);
  }
  // "mesh@y" for each renderer shown, "-" for each hidden one.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> drawn;
    for (const engine::MeshRenderer* r : own) {
      // In a glm matrix the first index is the column, so [3][1] is the y of the translation. The
      // cast drops fractions, so the steps use whole heights.
      drawn.push_back(r->enabled() ? r->mesh() + "@" + std::to_string(static_cast<int>(r->localPose()[3][1])) : "-");
    }
    return drawn;
  }
  static ResourceStepsSO::StepMesh Mesh(const char* name, float y) {
    // The values are mesh, colour, position, rotation and scale. The quaternion is written w
    // first, so {1, 0, 0, 0} is no rotation.
    return {name, glm::vec4(1), {0, y, 0}, {1, 0, 0, 0}, glm::vec3(1)};
  }

  ResourceStepsSO steps;
  std::vector<engine::MeshRenderer*> own;
};

}  // namespace

TEST_F(ResourceStepMeshesTest, EachHitDrawsTheNextStepsMeshesAndRegrowthTheFirst) {
  // The steps have 2, 1 and 1 meshes for two renderers, so moving from the first step to the
  // second must also hide the renderer left over.
  BuildMeshes(3, {{Mesh("Sphere", 0), Mesh("Sphere", 2)}, {Mesh("Sphere", 1)}, {Mesh("Cube", 0)}});
  EXPECT_EQ(visual->gameObject().transform().childCount(), 0) << "no object per step";
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Sphere@0", "Sphere@2"}));
  resource->OnHit(*holder);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Sphere@1", "-"}));
  resource->OnHit(*holder);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Cube@0", "-"}));
  resource->OnHit(*holder);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"-", "-"})) << "past the last step nothing is drawn";
  runtime.Advance(5.1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Sphere@0", "Sphere@2"}));
}

TEST_F(ResourceStepMeshesTest, HitParticlesStartAtTheOffsetOnTheVisual) {
  BuildMeshes(2, {{Mesh("Sphere", 0)}, {Mesh("Cube", 0)}}, 1);
  resource->OnHit(*holder);
  // No time has passed since the hit, so the burst is still attached to the visual.
  engine::GameObject& particles = *pools->FindPool(sparks)->Containers().front().Item;
  EXPECT_EQ(particles.parentObject(), &visual->gameObject());
  // The offset is local to the visual, so it moves with the resource.
  EXPECT_EQ(particles.transform().localPosition(), glm::vec3(0, 1.5f, 0));
}

// Opening a tile switches every renderer on it on; the visual keeps only what its step draws.
TEST_F(ResourceStepMeshesTest, OpeningItsTileDrawsOnlyTheCurrentStepAgain) {
  engine::GameObject* tileObject = scene.CreateGameObject("Tile", nullptr, false);
  auto* tile = tileObject->AddComponent<TileHexa>();
  tileObject->SetActive(true);
  // The tile is passed as the parent, which puts the visual below it before the root is activated.
  BuildMeshes(3, {{Mesh("Sphere", 0), Mesh("Sphere", 2)}, {Mesh("Sphere", 1)}}, 2, tileObject);
  resource->OnHit(*holder);
  // This also switches on the second renderer, which the current step leaves unused and which must
  // be hidden again.
  for (engine::MeshRenderer* r : own) r->SetEnabled(true);
  tile->OnActivate.Invoke(false);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Sphere@1", "-"}));
}

// Fewer renderers than meshes: the step shows what it can and the fault is logged, nothing crashes.
TEST_F(ResourceStepMeshesTest, MeshesBeyondTheRenderersAreLeftOut) {
  // One renderer serves a first step of two meshes, so only the first mesh is drawn. The second
  // step is an empty list.
  BuildMeshes(1, {{Mesh("Sphere", 0), Mesh("Cube", 3)}, {}}, 1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Sphere@0"}));
  // The single point is lost, which leads to the empty step: it draws nothing, and the renderer
  // must not keep the old sphere.
  resource->OnHit(*holder);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"-"}));
}
