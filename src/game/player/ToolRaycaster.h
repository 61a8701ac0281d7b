// The tool's swing: when the chopping animation reaches its swing a box is swept from the start marker to
// the end marker over `m_Duration` seconds, a step each frame, and every hittable thing it meets is hit
// once per swing (haptic, the hit itself, the powerup spawner told). The upsized tool sweeps a deeper box
// along its own markers.
#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace pellora {

class IGameEventManager;
class IHapticManager;
class IPowerupSpawner;
class ToolHolder;

class ToolRaycaster : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr int RaycastHitsCapacity = 50;
  static constexpr const char* HitFirstResourceKey = "Hit_First_Resource";

  // Authored.
  ToolHolder* m_ToolHolder = nullptr;
  engine::LayerMask m_ResourceLayerMask;
  engine::Transform* m_StartPos = nullptr;
  engine::Transform* m_EndPos = nullptr;
  engine::Transform* m_StartUpsizedPos = nullptr;
  engine::Transform* m_EndUpsizedPos = nullptr;
  float m_Duration = 0.1f;

  glm::vec3 _defaultExtents{0.2f, 1.0f, 0.1f};
  glm::vec3 _powerUpExtents{0.2f, 1.0f, 0.75f};

  void Inject(const engine::di::Container& container) override;
  void Awake() override;

  // Stops the running sweep, if any, and starts a new one.
  void StartCast();
  void StopCast() {}
  void SetToolUpsized(bool isUpsized) { _isToolUpsized = isUpsized; }
  bool IsSweeping() const { return _sweep.IsRunning(); }
  const glm::vec3& Extents() const { return _isToolUpsized ? _powerUpExtents : _defaultExtents; }

  bool InvokeOperation(const std::string& name) override;

 private:
  static engine::Sequence Sweep(ToolRaycaster* self, glm::vec3 start, glm::vec3 end, float duration);
  void Cast(const glm::vec3& from, const glm::vec3& to);
  void TryHit(engine::Collider& collider);

  IHapticManager* _hapticManager = nullptr;
  IGameEventManager* _eventManager = nullptr;
  IPowerupSpawner* _powerupSpawner = nullptr;
  bool _isToolUpsized = false;
  std::array<engine::RaycastHit, RaycastHitsCapacity> _raycastHits{};
  std::vector<const engine::GameObject*> _colliderIds;
  bool _hitFirstResource = false;
  engine::SequenceHandle _sweep;
};

}  // namespace pellora
