// The ground model of a tile that can show a track piece: the base model, the triple-turn model, or one
// model per track shape. An authoring aid; the game's code does not switch it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/world/ETrackShapeType.h"

namespace pellora {

struct TileModelData {
  ETrackShapeType m_TrackShapeType = ETrackShapeType::NONE;
  engine::GameObject* m_Object = nullptr;
};

class TileModel : public engine::Component {
 public:
  static constexpr int SilhouetteRenderQueue = 1998;
  static constexpr int DefaultRenderQueue = 2000;

  // Hides every model, then shows the triple turn (multi) or the first model of the shape, turned by
  // `rotation` degrees about the vertical axis.
  void Set(ETrackShapeType trackShapeType, float rotation, bool multi);
  // Back to the base model.
  void Clear();
  // The render queue the models draw in (the silhouette pass draws them before the rest).
  int RenderQueue() const { return m_SilhouettePass ? SilhouetteRenderQueue : DefaultRenderQueue; }

  // Puts the renderers of the base model, the triple turn and every shape model in RenderQueue().
  void Awake() override;

  // Authored.
  bool m_SilhouettePass = true;
  engine::GameObject* m_BaseModel = nullptr;
  engine::GameObject* m_TriTurn = nullptr;
  std::vector<TileModelData> m_TilesModelsData;
};

}  // namespace pellora
