// The character the user steers. It sits on the character's root; its pivot child carries the physics
// body and the facing. It takes the virtual joystick's input, drives the body over walkable ground once
// per physics step (stepping over small heights, refusing drops into water, gliding to a stop), tracks
// the ground kind under it, drives its animator and effects, can be frozen by several owners at once,
// carries pickable objects and plays its victory and celebration turns. Others reach it through
// Player::Instance(): its pivot is where resource flights start and end, its forward point is what the
// cameras frame.
#pragma once

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "engine/physics/LayerMask.h"
#include "game/app/SingletonMB.h"
#include "game/player/GroundType.h"
#include "game/player/IJoystickController.h"
#include "game/player/Locker.h"
#include "game/player/MoveKind.h"

namespace engine {
class Camera;
class Collider;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace pellora {

class GameDataManager;
class MapManager;
class PlayerDetection;
class ToolHolder;

class Player : public SingletonMB<Player>, public engine::di::Injectable, public IJoystickController {
 public:
  static constexpr float CarrySpeedFactor = 0.6f;
  static constexpr float ForwardPointDistance = 2.0f;

  // Authored.
  float m_Speed = 5.0f;
  float m_SpeedPowerup = 8.0f;
  float m_SpeedRotation = 10.0f;
  float m_ReachableHeight = 3.0f;
  engine::Transform* m_Pivot = nullptr;
  engine::Transform* m_OffsetHeight = nullptr;
  engine::Transform* m_ForwardPoint = nullptr;
  engine::VirtualCamera* m_VirtualCamera = nullptr;
  engine::LayerMask m_WalkableLayer;
  engine::Transform* m_PickableSlot = nullptr;
  engine::ParticleSystem* m_ParticlesWalk = nullptr;
  engine::ParticleSystem* m_ParticleSwim = nullptr;
  engine::TrailRenderer* m_TrailTool = nullptr;
  engine::TrailRenderer* m_TrailFly = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void FixedUpdate() override;

  // Joystick input; ignored while control is locked.
  void OnTouchDown() override;
  void OnTouch(glm::vec2 direction) override;
  void OnTouchUp() override;

  bool ControlLocked() const { return _locker.HasLock(); }
  engine::Transform* Pivot() const { return m_Pivot; }
  engine::Transform* ForwardPoint() const { return m_ForwardPoint; }
  engine::Transform* PickableSlot() const { return m_PickableSlot; }
  ToolHolder* GetToolHolder() const { return _toolHolder; }
  PlayerDetection* GetDetection() const { return _detection; }
  bool IsPowerupToolStrengthActive() const { return _isPowerupToolStrengthActive; }
  bool IsPowerupToolSizeActive() const { return _isPowerupToolSizeActive; }
  bool IsKinematic() const;
  void SetIsKinematic(bool kinematic);
  MoveKind CurrentMoveKind() const { return _moveKind; }
  GroundType CurrentGroundType() const { return _groundType; }
  float CurrentSpeed() const { return _currentSpeed; }
  float Acceleration() const { return _acceleration; }
  bool IsMoving() const { return _isMoving; }

  // Stops the character (touch released, speed factor 0, Idle), then takes the lock for `owner`.
  void Lock(engine::Transform& owner);
  // Keeps the current facing as the heading, then releases `owner`'s lock.
  void Unlock(engine::Transform& owner);
  void LockDetection(engine::Transform& owner);
  void UnlockDetection(engine::Transform& owner);

  // Drops the character onto the ground under `position` (keeping the camera's offset).
  void Teleport(glm::vec3 position);
  void PlaceAtSavePosition();
  glm::vec3 GetSavePosition();
  // Moves the body `distance` straight away from `position` (trains run into the character).
  void Push(const glm::vec3& position, float distance);
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  bool IsHeightReachable(const glm::vec3& playerPos, const glm::vec3& hitPos) const;
  // Move kinds set by rides: walking up to a cable, hanging from it, flying from a slingshot.
  void Walk(bool enable);
  void Zip(bool enable);
  void Fly(bool enable);

  // The chopping animation, while something hittable is in front.
  void StartHit();
  void StopHit();

  void SetPowerupSpeed();
  void SetDefaultSpeed();
  float GetSpeed() const { return _isSpeedPowerupActive ? m_SpeedPowerup : m_Speed; }
  void ActivateToolStrengthPowerup() { _isPowerupToolStrengthActive = true; }
  void DeactivateToolStrengthPowerup() { _isPowerupToolStrengthActive = false; }
  void ActivateToolSizePowerup() { _isPowerupToolSizeActive = true; }
  void DeactivateToolSizePowerup() { _isPowerupToolSizeActive = false; }

  void CarryObject();
  void DropObject();
  void EnableAnimationLayer(std::string_view layerName, bool enable);

  void AnimateVictory();
  void AnimateCelebration();

  bool InvokeOperation(const std::string& name) override;

 protected:
  void OnReleaseSpecific() override;

 private:
  static constexpr int WalkHash = engine::Animator::StringToHash("Walk");
  static constexpr int ChopHash = engine::Animator::StringToHash("Chop");
  static constexpr int VictoryHash = engine::Animator::StringToHash("Victory");
  static constexpr int CelebrationHash = engine::Animator::StringToHash("Celebration");
  static constexpr int RollerHash = engine::Animator::StringToHash("Roller");

  static engine::Sequence TurnAndCheer(Player* self, int triggerHash, bool takeLock);

  void ResetAnim();
  void SetMoveKind(MoveKind kind);
  void UpdateGroundType(const engine::Collider* ahead);
  glm::vec3 BodyPosition() const;
  // The height of the walkable ground under the downward ray from `origin`, 0 when it hits nothing.
  float GroundHeight(const glm::vec3& origin, const engine::Collider** collider) const;
  static void SetParticles(engine::ParticleSystem* particles, bool play);

  GameDataManager* _gameDataManager = nullptr;
  MapManager* _mapManager = nullptr;

  Locker _locker;
  glm::vec3 _direction{0};
  glm::vec3 _directionNorm{0};
  float _acceleration = 0.0f;
  float _drag = 0.0f;
  float _currentSpeed = 0.0f;
  bool _isMoving = false;
  GroundType _groundType = GroundType::Land;
  MoveKind _moveKind = MoveKind::Idle;
  bool _isSpeedPowerupActive = false;
  bool _isPowerupToolStrengthActive = false;
  bool _isPowerupToolSizeActive = false;
  engine::Rigidbody* _rigidBody = nullptr;
  engine::Animator* _animator = nullptr;
  ToolHolder* _toolHolder = nullptr;
  PlayerDetection* _detection = nullptr;
  engine::Camera* _camera = nullptr;
  engine::SequenceHandle _victorySequence;
  engine::SequenceHandle _celebrationSequence;
  engine::EventToken _levelChangedToken = 0;
  engine::EventToken _mapLoadedToken = 0;
};

}  // namespace pellora
