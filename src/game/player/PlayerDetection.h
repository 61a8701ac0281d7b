// The character's sense of what is around it, on the rig that turns with it. Each frame it tests a box in
// front of the character for something the current tool can hit (the character chops while there is)
// and asks the mapping manager which zones contain the character, relaying their enter and exit to the
// zones' IInteractible components. The detection lock stops hitting only (swimming, rides).
#pragma once

#include <string>

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "engine/physics/LayerMask.h"
#include "game/player/Locker.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace pellora {

class MappingManager;
class Player;
class ToolHolder;

class PlayerDetection : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr int OverlapsCapacity = 100;

  // Authored.
  Player* player = nullptr;
  ToolHolder* toolHolder = nullptr;
  engine::LayerMask interactableLayer;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void LockDetection(const engine::Transform& owner) { _detectionLocker.AddLock(owner); }
  void UnlockDetection(const engine::Transform& owner) { _detectionLocker.RemoveLock(owner); }
  bool IsDetectionLocked() const { return _detectionLocker.HasLock(); }
  void SetToolUpsized(bool isUpsized) { _isToolUpsized = isUpsized; }
  // "SetToolUpsized" and "SetToolDefaultSize", for the powerup reactors.
  bool InvokeOperation(const std::string& name) override {
    if (name != "SetToolUpsized" && name != "SetToolDefaultSize") return false;
    SetToolUpsized(name == "SetToolUpsized");
    return true;
  }
  bool IsHitting() const { return _isHitting; }

  const glm::vec3& Extents() const { return _isToolUpsized ? _powerUpExtents : _defaultExtents; }

  glm::vec3 _defaultExtents{1.2f, 1.0f, 0.1f};
  glm::vec3 _powerUpExtents{2.0f, 1.0f, 0.75f};

 private:
  bool CheckHittableOverlaps();
  void OnZoneEnter(engine::GameObject& zone);
  void OnZoneExit(engine::GameObject& zone);

  MappingManager* _mappingManager = nullptr;
  bool _isToolUpsized = false;
  std::array<engine::Collider*, OverlapsCapacity> _colliders{};
  bool _isHitting = false;
  Locker _detectionLocker;
  engine::EventToken _enterToken = 0;
  engine::EventToken _exitToken = 0;
};

}  // namespace pellora
