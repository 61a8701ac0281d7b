// Lets a tile take over the view: while the character stands in this object's trigger volume, and once
// the tile is open, the tile's virtual camera gets the authored priority and frames its target group
// (which always holds the character's forward point); otherwise that camera sits at priority 0. The
// camera brain shows whichever camera ends up highest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class CameraTargetGroup;
class Collider;
class VirtualCamera;
}  // namespace engine

namespace pellora {

class Tile;

class VirtualCameraTargetGroupTrigger : public engine::Component {
 public:
  static constexpr float ForwardPointWeight = 2.0f;
  static constexpr float ForwardPointRadius = 1.0f;

  // Authored.
  Tile* tile = nullptr;
  engine::VirtualCamera* virtualCamera = nullptr;
  engine::CameraTargetGroup* targetGroup = nullptr;
  int priority = 10;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool IsTileActivated() const { return _isTileActivated; }
  bool IsInsideTrigger() const { return _isInsideTrigger; }

 private:
  void OnTileActivated();
  void ApplyPriority();
  // Adds the character's forward point to the group once the character can be found.
  void AddForwardPointToGroup();

  engine::Ref<Tile> _tile;  // the tile may go first when the map is destroyed
  engine::EventToken _tileToken = 0;
  bool _forwardPointAdded = false;
  bool _isTileActivated = false;
  bool _isInsideTrigger = false;
};

}  // namespace pellora
