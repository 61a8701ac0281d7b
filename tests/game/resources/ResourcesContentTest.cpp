/*
 * Loads resource content from JSON text and checks that the objects built from it are wired as
 * authored. The content types are registered first, the database then parses the text against
 * them, and a scene instantiates the templates by name. A second test feeds malformed step records
 * and expects loading to fail with a message that names the record and the field.
 */
#include "game/resources/ResourcesContent.h"

#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/resources/PoolManager.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimationChop.h"
#include "game/resources/ResourceVisual.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/WorldContent.h"

using namespace pellora;

TEST(ResourcesContent, AuthoredResourcesAndPoolsLoad) {
  engine::content::TypeRegistry registry;
  // Registration comes before loading, because the text refers to component and asset types by
  // name.
  RegisterWorldContent(registry);
  RegisterResourcesContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  // References are small objects whose key tells the kind: an asset or template by name, an object
  // or component by its path below the template's root, such as Visual/Full.
  ASSERT_TRUE(db.LoadText(R"({
    "assets": [{"type": "CurrencySO", "name": "Wood", "currencyName": "Wood", "pickupTemplate": {"template": "Icon"}}],
    "templates": [
      {"name": "Icon"},
      {"name": "Pools", "components": [{"type": "PoolManager", "m_PoolDatas": [
          {"m_PoolObject": {"template": "Icon"}, "m_WarmUp": true, "m_WarmupCount": 3}]}]},
      {"name": "Tree", "components": [{"type": "Resource", "m_Currency": {"asset": "Wood"}, "m_HittableLevel": 1,
                                       "m_TotalValue": 10, "m_Health": 3, "m_TooltipOffset": [0, 2, 0]}],
       "children": [{"name": "Visual", "components": [
          {"type": "ResourceVisual", "m_StepsObject": [{"object": "Visual/Full"}],
           "m_ResourceAnimation": {"component": "Visual"}},
          {"type": "ResourceAnimationChop", "m_CurveUp": [], "m_CurveMove": [], "m_CurveDown": [], "m_Radius": 3}],
          "children": [{"name": "Full"}]}]}]})",
                          "resources.json", &error))
      << error;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* pools = scene.Instantiate(*db.FindTemplate("Pools"));
  ASSERT_NE(pools, nullptr);
  // The three children are the warmed-up icons, so instantiating the template already ran the
  // manager's warm-up.
  EXPECT_EQ(pools->transform().childCount(), 3);
  engine::GameObject* tree = scene.Instantiate(*db.FindTemplate("Tree"));
  ASSERT_NE(tree, nullptr);
  auto* resource = tree->GetComponent<Resource>();
  ASSERT_NE(resource->Currency(), nullptr);
  EXPECT_EQ(resource->Currency()->CurrencyName(), "Wood");
  EXPECT_EQ(resource->m_TimerRespawnInSeconds, 5);  // optional, defaults to 5
  // Health starts at the authored maximum as soon as the tree is instantiated.
  EXPECT_EQ(resource->CurrentHealth(), 3);
  auto* visual = tree->transform().Find("Visual")->gameObject().GetComponent<ResourceVisual>();
  // The visual found the resource on its parent; the JSON sets no reference between the two.
  EXPECT_EQ(visual->GetResource(), resource);
  EXPECT_NE(visual->m_ResourceAnimation, nullptr);
}

// A step's meshes are records: a misspelt or missing field names the record and the field.
TEST(ResourcesContent, AStepMeshWithAnUnknownOrMissingFieldIsRefused) {
  // Each case pairs the text of one record with the part of the error it must produce.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"mesh": "Rock", "colour": [1, 0, 0, 1]})", "StepMesh has no field 'colour'"},
      {R"({"color": [1, 0, 0, 1]})", "StepMesh is missing its field 'mesh'"},
  };
  for (const auto& [mesh, message] : cases) {
    // A new registry and database per case keep one failed load from affecting the next.
    engine::content::TypeRegistry registry;
    RegisterResourcesContent(registry);
    engine::content::ContentDatabase db(registry);
    std::string error;
    // The record is placed inside two brackets because m_Steps is a list of steps, each of them a
    // list of meshes.
    EXPECT_FALSE(db.LoadText(std::string(R"({"assets": [{"type": "ResourceStepsSO", "name": "Steps", "m_Steps": [[)") +
                                 mesh + "]]}]}",
                             "steps.json", &error));
    // Only a part of the error is compared, so the text around it may change; the whole error is
    // printed on failure.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}
