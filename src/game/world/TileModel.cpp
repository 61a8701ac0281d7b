/*
 * Awake assigns the draw order of the models once, while Set and Clear only switch which of them
 * are active.
 */
#include "game/world/TileModel.h"

#include "engine/render/MeshRenderer.h"

namespace pellora {

namespace {
void SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}
}  // namespace

void TileModel::Awake() {
  const int queue = RenderQueue();
  auto place = [queue](engine::GameObject* model) {
    // Authored slots may stay empty, and a model without a MeshRenderer keeps whatever queue it
    // has.
    if (model == nullptr) return;
    if (auto* renderer = model->GetComponent<engine::MeshRenderer>()) renderer->SetRenderQueue(queue);
  };
  place(m_BaseModel);
  place(m_TriTurn);
  for (const TileModelData& model : m_TilesModelsData) place(model.m_Object);
}

void TileModel::Set(ETrackShapeType trackShapeType, float rotation, bool multi) {
  SetActive(m_BaseModel, false);
  SetActive(m_TriTurn, false);
  for (const TileModelData& model : m_TilesModelsData) SetActive(model.m_Object, false);
  // The triple turn ignores both the shape and the rotation.
  if (multi) {
    SetActive(m_TriTurn, true);
    return;
  }
  for (const TileModelData& model : m_TilesModelsData) {
    // An entry without an object is passed over, so a later entry of the same shape can still be
    // shown. When nothing matches, every model stays hidden.
    if (model.m_TrackShapeType != trackShapeType || model.m_Object == nullptr) continue;
    model.m_Object->SetActive(true);
    model.m_Object->transform().SetLocalEulerAngles({0, rotation, 0});
    return;
  }
}

void TileModel::Clear() {
  for (const TileModelData& model : m_TilesModelsData) SetActive(model.m_Object, false);
  SetActive(m_BaseModel, true);
}

}  // namespace pellora
