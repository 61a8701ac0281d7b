#include "game/world/TileModel.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

// The silhouette pass draws the ground models first: every model's renderer goes to queue 1998, or to the
// ordinary 2000 without the pass, when the model is created.
TEST(TileModel, PutsItsModelsInTheRenderQueueOfItsPass) {
  for (bool silhouette : {true, false}) {
    SCOPED_TRACE(silhouette ? "silhouette pass" : "no silhouette pass");
    engine::Runtime runtime;
    engine::Scene& scene = runtime.CreateScene("s");
    engine::GameObject* tile = scene.CreateGameObject("Tile");
    tile->SetActive(false);  // authored first, created (Awake) when it becomes active
    auto model = [&](const char* name) {
      engine::GameObject* object = scene.CreateGameObject(name, tile);
      return object->AddComponent<engine::MeshRenderer>();
    };
    engine::MeshRenderer* base = model("Base");
    engine::MeshRenderer* triTurn = model("TriTurn");
    engine::MeshRenderer* forward = model("Forward");
    engine::MeshRenderer* other = model("NotAModel");
    auto* tileModel = tile->AddComponent<pellora::TileModel>();
    tileModel->m_SilhouettePass = silhouette;
    tileModel->m_BaseModel = &base->gameObject();
    tileModel->m_TriTurn = &triTurn->gameObject();
    tileModel->m_TilesModelsData = {{pellora::ETrackShapeType::FORWARD, &forward->gameObject()},
                                    {pellora::ETrackShapeType::SEMI, nullptr}};
    tile->SetActive(true);
    const int expected = silhouette ? 1998 : 2000;
    EXPECT_EQ(base->renderQueue(), expected);
    EXPECT_EQ(triTurn->renderQueue(), expected);
    EXPECT_EQ(forward->renderQueue(), expected);
    EXPECT_EQ(other->renderQueue(), engine::MeshRenderer::kGeometryQueue);
  }
}
