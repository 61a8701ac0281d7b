// One tile of a world: a hexagonal (or square) piece placed in the map template with everything that
// stands on it. It starts hidden and opens when activated: at load when it was saved as unlocked (or is
// open from the start), in play when a zone next to it is paid. Opening in play reports the biome, sends
// the "unlock_tile" event, plays the unlock feedbacks and then asks for an interstitial; opening while
// restoring does none of that.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/world/ETypeTile.h"
#include "game/world/TileData.h"

namespace engine {
class Collider;
}

namespace pellora {

class BiomeInfo;
class GameDataManager;
class IGameAdsManager;
class IGameEventManager;
class FeedbackEventTile;
class MapManager;

class Tile : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr float InterstitialSpacingSeconds = 60.0f;

  // Authored.
  ETypeTile m_TileType = ETypeTile::Basic;
  bool m_UnlockAtStart = false;
  bool m_CanUnlock = false;
  bool m_StartHere = false;  // a marker for authors; no behaviour

  void Inject(const engine::di::Container& container) override;

  // Called by the map when it registers its tiles: grid cell and index in the cell's stack (0 = lowest).
  // Reads the saved state and hides the tile.
  void Init(glm::ivec2 position, int heightStep);

  // Opens the tile once per load; see the class comment. Opening a tile can open others (its zones found
  // paid open the tiles beyond them, which open theirs): an opening asked for while another one runs
  // waits in a work list and is taken in the order nested calls would take it (each tile opens, then
  // what it opened, then its own OnActivate is raised), so that a restored world of thousands of tiles
  // does not nest thousands of calls deep. Everything asked for has opened when the outer call returns.
  void Activate(bool isInitializing);
  // A locked tile becomes solid and walkable (its colliders that are not interactable) while still
  // invisible: the tiles about to open while the last flights of their zone are landing.
  void PreActivate(bool isInitializing);
  // Back to hidden; the saved state is kept.
  void Deactivate();

  // Opens the unlock zone of a side; the direction is converted to the tile's own direction kind.
  template <class TDirection>
  void ActivateTileUnlockZoneByDirection(TDirection direction) {
    ActivateTileUnlockZoneByDirectionValue(static_cast<int>(direction));
  }

  void SetVisualComponentsEnabled(bool enabled);
  void SwitchTypeTile();

  glm::ivec2 Position() const { return position; }
  int HeightStep() const { return heightStep; }
  bool IsUnlocked() const { return isUnlocked; }
  // The state saved when the tile was registered.
  bool IsTileDataUnlocked() const { return tileData != nullptr && tileData->IsUnlocked(); }
  const TileData* GetTileData() const { return tileData.get(); }
  BiomeInfo* GetBiomeInfo() const { return biomeInfo; }
  // "x_y" in invariant decimal: the "position_tag" of analytics events.
  std::string GetPosTag() const;

  engine::Collider* PickRandomWalkable() const;
  // A random walkable point on the tile (the zero vector when the ray finds no ground), with the tile.
  std::pair<glm::vec3, Tile*> GetRandomPointTile();

  engine::Event<bool> OnActivate;
  // Every tile's activation, after its own OnActivate: what tools that watch the whole world (the traces
  // of the headless runner) listen to.
  static inline engine::Event<Tile&, bool> OnAnyTileActivated;

 protected:
  // Virtual operations in their historical order.
  virtual void ActivateTileUnlockZoneByDirectionValue(int direction) = 0;
  virtual void Init() {}
  virtual void UpdateSave() = 0;
  virtual void Refresh() = 0;

  void Awake() override;

  // Injected.
  IGameAdsManager* gameAdsManager = nullptr;
  MapManager* mapManager = nullptr;
  IGameEventManager* eventManager = nullptr;
  GameDataManager* gameDataManager = nullptr;

 private:
  void PlayUnlockFeedbacks();
  // The two halves of an opening: the tile opens and opens what it leads to, then tells of it.
  void OpenParts(bool isInitializing);
  void RaiseActivated(bool isInitializing);

  struct PendingActivation {
    engine::Ref<Tile> tile;
    bool isInitializing = false;
    bool raise = false;  // the second half of an opening already begun
  };
  static inline std::vector<PendingActivation> pendingActivations;
  static inline bool activating = false;

  glm::ivec2 position{0};
  int heightStep = 0;
  bool isUnlocked = false;
  std::unique_ptr<TileData> tileData;

  // Collected once when the tile is created.
  std::vector<engine::Component*> visualComponents;  // renderers, colliders, canvases, interface, animators
  std::vector<engine::GameObject*> particleObjects;
  std::vector<engine::Collider*> walkableColliders;
  std::vector<engine::Collider*> preactivableColliders;
  std::vector<FeedbackEventTile*> unlockFeedbackEvents;
  int interactableLayer = -1;
  int walkableLayer = -1;
  int walkableLayerMask = 0;
  BiomeInfo* biomeInfo = nullptr;
};

}  // namespace pellora
