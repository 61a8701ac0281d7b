/*
 * Moves the character's physics body from joystick input and keeps animation, effects, ground type
 * and locks in step with it. The touch handlers store a heading and an acceleration; FixedUpdate
 * turns them into a step, probes the ground below and ahead, and then follows it, pushes on or
 * drops. SetMoveKind derives the animator value, particles, fly trail and harvesting lock from the
 * current state. While control is locked, touches and the physics step leave the body alone,
 * though the camera target keeps following. Teleport and the victory sequence take that lock under
 * the character's own transform.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraState.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/PlayerDetection.h"
#include "game/player/ToolHolder.h"
#include "game/player/VisualJoystick.h"
#include "game/world/BiomeInfo.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

constexpr float kMinDirection = 0.00001f;
constexpr float kOffsetWater = -0.75f;
constexpr float kOffsetCascade = -0.5f;
constexpr float kDropAcceleration = 800.0f;
constexpr float kForwardPointBaseRate = 1.5f;
constexpr float kForwardPointCatchUpRate = 2.5f;
constexpr float kForwardPointFastGap = 200.0f;
constexpr float kForwardPointGapScale = 50.0f;
constexpr float kHeightFollowRate = 8.0f;
constexpr float kVictoryFacingDot = 0.98f;
constexpr float kVictoryTurnSeconds = 0.75f;
constexpr float kVictoryHoldSeconds = 1.66f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A vector too short to give a reliable direction yields zero, which the movement code takes as no
// heading. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
glm::vec3 NormalizeOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kMinDirection ? v / length : glm::vec3(0);
}

// Turns `current` towards `target` by at most `maxRadians`, keeping the length of `current`. A zero
// vector on either side leaves `current` as it is.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians) {
  const float lc = glm::length(current);
  const float lt = glm::length(target);
  if (lc < 1e-6f || lt < 1e-6f) return current;
  const glm::vec3 a = current / lc;
  const glm::vec3 b = target / lt;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns NaN;
  // the clamp prevents that.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  // With 10 degrees left and 15 allowed, the turn lands exactly on the target instead of
  // overshooting.
  if (angle <= maxRadians) return b * lc;
  glm::vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    // Opposite headings: turn about the vertical (or any axis across a vertical heading).
    axis = glm::cross(a, glm::vec3(0, 1, 0));
    axis = glm::length(axis) < 1e-6f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  }
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * lc;
}

}  // namespace

// Either pointer may stay null: Awake then skips the map subscription or GetSavePosition falls
// back to the origin.
void Player::Inject(const engine::di::Container& container) {
  _gameDataManager = container.TryResolve<GameDataManager>();
  _mapManager = container.TryResolve<MapManager>();
  if (_gameDataManager == nullptr || _mapManager == nullptr) {
    engine::Log::Error("[Player] GameDataManager or MapManager is not bound: the character starts at the origin.");
  }
}

void Player::Awake() {
  _camera = engine::Camera::Main(runtime());
  _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  _toolHolder = gameObject().GetComponentInChildren<ToolHolder>(true);
  _detection = gameObject().GetComponentInChildren<PlayerDetection>(true);
  if (m_Pivot != nullptr) _rigidBody = m_Pivot->gameObject().GetComponent<engine::Rigidbody>();
  if (m_Pivot == nullptr || _rigidBody == nullptr) {
    engine::Log::Error("[Player] '" + gameObject().name() + "' needs a pivot with a Rigidbody; it will not move.");
  }

  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Register(this);

  _locker.RemoveAllLock();
  _acceleration = 0.0f;
  _drag = m_Speed;
  _currentSpeed = GetSpeed();

  if (m_ForwardPoint != nullptr) m_ForwardPoint->SetPosition(transform().position());
  _groundType = GroundType::Land;
  if (m_TrailFly != nullptr) m_TrailFly->emitting = false;

  if (_toolHolder != nullptr) _levelChangedToken = _toolHolder->OnLevelChanged.Add([this] { AnimateVictory(); });
  if (_mapManager != nullptr) _mapLoadedToken = _mapManager->OnMapLoaded.Add([this] { PlaceAtSavePosition(); });
}

// Both handlers capture this character, so they must be removed before it goes away, or a later
// event would call into a dead object.
void Player::OnReleaseSpecific() {
  if (_toolHolder != nullptr) _toolHolder->OnLevelChanged.Remove(_levelChangedToken);
  if (_mapManager != nullptr) _mapManager->OnMapLoaded.Remove(_mapLoadedToken);
}

// --- Joystick -------------------------------------------------------------------------------------------

void Player::OnTouchDown() {
  if (ControlLocked()) return;
  // Drops the heading left from the previous drag, so the press alone moves the body nowhere until
  // a direction arrives.
  _directionNorm = glm::vec3(0);
  ResetAnim();
}

void Player::OnTouch(glm::vec2 direction) {
  if (ControlLocked()) return;
  _direction = glm::vec3(direction.x, direction.y, 0);
  ResetAnim();
  _acceleration = 1.0f;
  // Stick up becomes world +z, so (0, 1) heads to (0, 0, 1). Normalising discards how far the
  // stick is pushed, so a light drag walks as fast as a full one.
  _directionNorm = NormalizeOrZero(glm::vec3(direction.x, 0, direction.y));
}

// _directionNorm is kept on purpose: the body slides on along its last heading while FixedUpdate
// runs _acceleration down to zero.
void Player::OnTouchUp() {
  if (ControlLocked()) return;
  _direction = glm::vec3(0);
  ResetAnim();
}

// Changes the move kind only when motion starts or stops, so repeated calls during a drag, or from
// StartHit and StopHit, do not replace a kind set in between.
void Player::ResetAnim() {
  const bool hasDirection = glm::length(_direction) > std::numeric_limits<float>::denorm_min();
  if (_isMoving && !hasDirection) {
    SetMoveKind(_groundType != GroundType::Land ? MoveKind::IdleSwim : MoveKind::Idle);
    _isMoving = false;
  } else if (!_isMoving && hasDirection) {
    SetMoveKind(_groundType != GroundType::Land ? MoveKind::Swim : MoveKind::Walk);
    _isMoving = true;
  }
}

void Player::SetParticles(engine::ParticleSystem* particles, bool play) {
  if (particles == nullptr) return;
  if (play && !particles->isPlaying()) particles->Play();
  if (!play && particles->isPlaying()) particles->Stop();
}

void Player::SetMoveKind(MoveKind kind) {
  // Repeating the current kind does nothing, so an effect stopped elsewhere is not restarted by
  // it.
  if (kind == _moveKind) return;
  _moveKind = kind;
  int walk = 0;
  bool dust = false;
  bool splashes = false;
  bool flyTrail = false;
  bool harvest = true;
  switch (kind) {
    case MoveKind::Idle:
      break;
    case MoveKind::IdleSwim:
    case MoveKind::Swim:
      walk = 2;
      splashes = true;
      harvest = false;
      break;
    case MoveKind::Walk:
      walk = 1;
      dust = true;
      break;
    // Shares the animator value 0 with Idle but blocks harvesting.
    case MoveKind::Zip:
      harvest = false;
      break;
    case MoveKind::Fly:
      walk = 3;
      flyTrail = true;
      harvest = false;
      break;
  }
  if (_animator != nullptr) _animator->SetInteger(WalkHash, walk);
  SetParticles(m_ParticlesWalk, dust);
  SetParticles(m_ParticleSwim, splashes);
  if (m_TrailFly != nullptr) m_TrailFly->emitting = flyTrail;
  // The detection lock is held under the pivot's transform, so allowing harvest again releases
  // this owner and not the others.
  if (m_Pivot != nullptr) {
    if (harvest) {
      UnlockDetection(*m_Pivot);
    } else {
      LockDetection(*m_Pivot);
    }
  }
}

// --- Control --------------------------------------------------------------------------------------------

void Player::Lock(engine::Transform& owner) {
  // Must run before the lock is added: OnTouchUp returns early once control is locked, and the
  // character would still count as moving.
  OnTouchUp();
  _acceleration = 0.0f;
  SetMoveKind(MoveKind::Idle);
  _locker.AddLock(owner);
}

void Player::Unlock(engine::Transform& owner) {
  // Takes the heading from where the body faces now, so FixedUpdate does not swing it back to a
  // heading from before the lock. Lock left _acceleration at zero, so this does not set the body
  // walking.
  if (m_Pivot != nullptr) _directionNorm = m_Pivot->forward();
  _direction = glm::vec3(0);
  _locker.RemoveLock(owner);
}

void Player::LockDetection(engine::Transform& owner) {
  if (_detection != nullptr) _detection->LockDetection(owner);
}

void Player::UnlockDetection(engine::Transform& owner) {
  if (_detection != nullptr) _detection->UnlockDetection(owner);
}

bool Player::IsKinematic() const { return _rigidBody != nullptr && _rigidBody->isKinematic(); }

void Player::SetIsKinematic(bool kinematic) {
  if (_rigidBody != nullptr) _rigidBody->SetIsKinematic(kinematic);
}

void Player::MovePosition(const glm::vec3& position) {
  if (_rigidBody != nullptr) _rigidBody->MovePosition(position);
}

void Player::MoveRotation(const glm::quat& rotation) {
  if (_rigidBody != nullptr) _rigidBody->MoveRotation(rotation);
}

// Pushes straight away from the point, height included: with a distance of 2 and the point at the
// origin, a body at (3, 0, 4) is sent to (4.2, 0, 5.6). At the point itself there is no direction,
// and nothing happens.
void Player::Push(const glm::vec3& position, float distance) {
  if (_rigidBody == nullptr) return;
  const glm::vec3 body = _rigidBody->position();
  const glm::vec3 away = body - position;
  const float length = glm::length(away);
  if (length < kMinDirection) return;
  _rigidBody->MovePosition(body + away / length * distance);
}

bool Player::IsHeightReachable(const glm::vec3& playerPos, const glm::vec3& hitPos) const {
  return std::abs(playerPos.y - hitPos.y) < m_ReachableHeight;
}

void Player::Walk(bool enable) { SetMoveKind(enable ? MoveKind::Walk : MoveKind::Idle); }

void Player::Zip(bool enable) { SetMoveKind(enable ? MoveKind::Zip : MoveKind::Idle); }

void Player::Fly(bool enable) { SetMoveKind(enable ? MoveKind::Fly : MoveKind::Idle); }

void Player::StartHit() {
  if (_animator != nullptr) _animator->SetBool(ChopHash, true);
  ResetAnim();
}

void Player::StopHit() {
  if (_animator != nullptr) _animator->SetBool(ChopHash, false);
  ResetAnim();
}

// --- Speed and carrying ---------------------------------------------------------------------------------

void Player::SetPowerupSpeed() {
  _isSpeedPowerupActive = true;
  _currentSpeed = m_SpeedPowerup;
  if (_animator != nullptr) _animator->SetFloat(RollerHash, 1.0f);
}

void Player::SetDefaultSpeed() {
  _isSpeedPowerupActive = false;
  _currentSpeed = m_Speed;
  if (_animator != nullptr) _animator->SetFloat(RollerHash, 0.0f);
}

void Player::CarryObject() {
  if (_toolHolder != nullptr) _toolHolder->HideTool();
  EnableAnimationLayer("Arms", true);
  // The factor multiplies the speed in use, so carrying and dropping must come in pairs.
  // DropObject takes a fresh speed from GetSpeed instead of dividing the factor out.
  _currentSpeed *= CarrySpeedFactor;
}

void Player::DropObject() {
  EnableAnimationLayer("Arms", false);
  if (_toolHolder != nullptr) _toolHolder->ShowTool();
  _currentSpeed = GetSpeed();
}

void Player::EnableAnimationLayer(std::string_view layerName, bool enable) {
  if (_animator == nullptr) return;
  const int layer = _animator->GetLayerIndex(layerName);
  if (layer < 0) return;
  _animator->SetLayerWeight(layer, enable ? 1.0f : 0.0f);
}

// --- Movement -------------------------------------------------------------------------------------------

glm::vec3 Player::BodyPosition() const { return _rigidBody != nullptr ? _rigidBody->position() : m_Pivot->position(); }

// Returns the height of the first walkable surface straight below the origin. Without a hit it
// returns 0, the same as real ground at that height, so a caller that must tell them apart needs
// the collider, which is then null.
float Player::GroundHeight(const glm::vec3& origin, const engine::Collider** collider) const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, {0, -1, 0}, hit, engine::PhysicsWorld::kInfinity, m_WalkableLayer)) {
    if (collider != nullptr) *collider = hit.collider;
    return hit.point.y;
  }
  if (collider != nullptr) *collider = nullptr;
  return 0.0f;
}

// Follows the tag of the ground ahead, so the swim animation starts as the step reaches water.
// Without a collider the last type stays, and an unchanged type leaves the move kind alone.
void Player::UpdateGroundType(const engine::Collider* ahead) {
  if (ControlLocked() || ahead == nullptr) return;
  const GroundType type = GroundTypeFromTag(ahead->tag());
  if (type == _groundType) return;
  _groundType = type;
  if (type != GroundType::Land) {
    SetMoveKind(_isMoving ? MoveKind::Swim : MoveKind::IdleSwim);
  } else {
    SetMoveKind(_isMoving ? MoveKind::Walk : MoveKind::Idle);
  }
}

void Player::FixedUpdate() {
  if (m_Pivot == nullptr || _rigidBody == nullptr) return;
  const float dt = engine::Time::FixedDeltaTime();
  // Written as a negation so that NaN is rejected too; the camera target below divides by dt.
  if (!(dt > 0.0f)) return;

  // The camera target runs ahead of the character and only hurries when the gap grows very fast.
  if (m_ForwardPoint != nullptr) {
    const glm::vec3 f = m_ForwardPoint->position();
    const glm::vec3 g = BodyPosition() + m_Pivot->forward() * ForwardPointDistance;
    const float d = glm::distance(f, g);
    // At a dt of 0.02 a gap of 4 gives 4 / 0.02 = 200, so the rate stays 1.5 and the target covers
    // 3 percent of the gap this step. A gap of 5 gives 250, the rate rises to 4 and the share to 8
    // percent.
    const float rate =
        kForwardPointBaseRate + kForwardPointCatchUpRate * std::max(0.0f, d / dt - kForwardPointFastGap) /
                                    kForwardPointGapScale;
    m_ForwardPoint->SetPosition(f + (g - f) * Clamp01(rate * dt));
  }

  // From here on the body's pose is left to whoever holds the lock, as when the victory sequence
  // turns the pivot.
  if (ControlLocked()) return;

  // The step is made by MovePosition, so speed left over from a collision or an earlier drop is
  // cleared first, or it would add to the step.
  _rigidBody->SetVelocity(glm::vec3(0));
  _rigidBody->SetAngularVelocity(glm::vec3(0));

  // OnTouch sets full acceleration at once, so the ramp matters after the release: with a _drag of
  // 5 and a dt of 0.02 it loses 0.1 per step, and the slide ends after about ten steps.
  _acceleration = Clamp01(_acceleration + dt * _drag * (_isMoving ? 1.0f : -1.0f));

  // m_SpeedRotation is in radians per second. A zero heading leaves the facing as it is.
  const glm::vec3 facing = RotateTowards(m_Pivot->forward(), _directionNorm, dt * m_SpeedRotation);

  const glm::vec3 p = BodyPosition();
  const glm::vec3 target = p + _directionNorm * (dt * _currentSpeed * _acceleration);

  // Starts one unit above the body, so ground it touches or has sunk slightly into is still below
  // the ray's origin.
  const float yA = GroundHeight(p + glm::vec3(0, 1, 0), nullptr);
  const engine::Collider* ahead = nullptr;
  // Probes half a unit past the target, from 50 units up, so that ground higher than the body is
  // found as well as ground below it. With no heading it probes the body's own spot.
  const float yB = GroundHeight(target + _directionNorm * 0.5f + glm::vec3(0, 50, 0), &ahead);

  // The height ahead selects one of three moves. With a reachable height of 1 and the body at 2,
  // ground at 2.5 is followed, ground at 4 is a wall and ground at 0 is a drop.
  if (std::abs(yB - target.y) < m_ReachableHeight) {
    // Called in this branch alone, so water seen beyond a wall or below a ledge does not change
    // the ground type before the body can step onto it.
    UpdateGroundType(ahead);
    // On a step down the height follows the ground under the body, not the ground ahead.
    const float ground = (yB <= p.y && p.y < yA + 0.1f) ? yA : yB;
    // At a dt of 0.02 this closes 16 percent of the height gap per step, which smooths ledges; the
    // clamp stops a long step from overshooting.
    const float y = p.y + Clamp01(kHeightFollowRate * dt) * (ground - p.y);
    _rigidBody->MovePosition({target.x, y, target.z});
  } else if (p.y < yB) {
    // A wall or a cliff up: the physics step stops the body against it.
    _rigidBody->MovePosition(target);
  } else {
    const bool aheadIsWater = ahead != nullptr && ahead->CompareTag("Water");
    const bool aheadIsCascade = ahead != nullptr && ahead->CompareTag("Cascade");
    // A refused drop leaves the body where it is, though it still turns. From land it will not go
    // down into water or a cascade, nor from a cascade into water; other drops go ahead, including
    // those with nothing found ahead.
    const bool refuse = (_groundType == GroundType::Land && (aheadIsWater || aheadIsCascade)) ||
                        (_groundType == GroundType::Cascade && aheadIsWater);
    if (!refuse) {
      // The velocity is zeroed at the start of each free step, so the fall does not build up: at a
      // dt of 0.02 this adds 16 units per second downwards for the step.
      _rigidBody->AddForce(glm::vec3(0, -kDropAcceleration, 0), engine::ForceMode::Acceleration);
      _rigidBody->MovePosition(target);
    }
  }

  // Sinks this transform by 0.75 in water and 0.5 in a cascade, and back to 0 on land, easing at
  // the same rate as the height. The blend also draws its local x and z to zero.
  if (m_OffsetHeight != nullptr) {
    const float depth = _groundType == GroundType::Water     ? kOffsetWater
                        : _groundType == GroundType::Cascade ? kOffsetCascade
                                                             : 0.0f;
    const glm::vec3 local = m_OffsetHeight->localPosition();
    m_OffsetHeight->SetLocalPosition(local + (glm::vec3(0, depth, 0) - local) * Clamp01(kHeightFollowRate * dt));
  }

  // A zero facing has no rotation to look along, so the body keeps its own.
  if (glm::length(facing) > kMinDirection) _rigidBody->MoveRotation(engine::LookRotation(facing));
}

// --- Placement ------------------------------------------------------------------------------------------

glm::vec3 Player::GetSavePosition() {
  if (_gameDataManager == nullptr || _mapManager == nullptr) return glm::vec3(0);
  Tile* tile = _gameDataManager->FetchLastInteractedTile(*_mapManager);
  if (tile == nullptr) return glm::vec3(0);
  // The lookup also passes the tile's biome to the map manager, so calling this method is more
  // than a plain read.
  if (auto* biome = tile->gameObject().GetComponentInParent<BiomeInfo>()) {
    _mapManager->CheckForNewBiomeUnlocked(biome->biomeType);
  }
  return tile->transform().position();
}

void Player::PlaceAtSavePosition() { Teleport(GetSavePosition()); }

void Player::Teleport(glm::vec3 position) {
  if (m_Pivot == nullptr) return;
  // Also sets the kind to Idle, so a later Walk counts as a change and restarts the dust stopped
  // below.
  Lock(transform());
  // Remembered because the body may already be kinematic when the teleport starts, and must then
  // stay so afterwards.
  const bool wasKinematic = IsKinematic();
  SetIsKinematic(true);

  SetParticles(m_ParticlesWalk, false);
  SetParticles(m_ParticleSwim, false);
  if (m_TrailTool != nullptr) m_TrailTool->emitting = false;

  // The camera and its target are read before anything moves, since the new camera place is worked
  // out from their old positions.
  glm::vec3 cameraPosition(0);
  glm::quat cameraRotation(1, 0, 0, 0);
  if (m_VirtualCamera != nullptr) {
    cameraPosition = m_VirtualCamera->transform().position();
    cameraRotation = m_VirtualCamera->transform().rotation();
  }
  const glm::vec3 oldForwardPoint = m_ForwardPoint != nullptr ? m_ForwardPoint->position() : glm::vec3(0);

  // The ray starts 1000 above the given position and the body is put one unit over the first
  // walkable surface it meets, not at the given height. Without a hit the ground counts as 0 and
  // the body stands at 1.
  const float h = GroundHeight(position + glm::vec3(0, 1000, 0), nullptr);
  // Setting the transform places the body without a sweep.
  m_Pivot->SetPosition({position.x, h + 1.0f, position.z});

  // Must follow the move of the pivot, because the target is measured from the body's new place.
  const glm::vec3 newForwardPoint = BodyPosition() + m_Pivot->forward() * ForwardPointDistance;
  if (m_ForwardPoint != nullptr) m_ForwardPoint->SetPosition(newForwardPoint);

  // With the camera at (0, 10, -8), the old target at the origin and the new one at (100, 0, 50),
  // the camera goes to (100, 10, 42).
  if (m_VirtualCamera != nullptr) {
    // The camera keeps its offset to the target instead of sweeping across the map.
    m_VirtualCamera->transform().SetPositionAndRotation(cameraPosition - oldForwardPoint + newForwardPoint,
                                                        cameraRotation);
    m_VirtualCamera->Snap();
  }

  SetIsKinematic(wasKinematic);
  // The trail is cleared before it emits again, so no streak is drawn from the old place to the
  // new one.
  if (m_TrailTool != nullptr) {
    m_TrailTool->Clear();
    m_TrailTool->emitting = true;
  }
  Unlock(transform());
}

// --- Victory and celebration ----------------------------------------------------------------------------

void Player::AnimateVictory() {
  // Stops an earlier run so that two do not turn the pivot at once. A run stopped midway leaves
  // its lock behind, but the same owner is not listed twice, and the new run releases it at its
  // end.
  _victorySequence.Stop();
  _victorySequence = StartSequence(TurnAndCheer(this, VictoryHash, true));
}

// Takes no lock, so the joystick stays live and a new direction replaces the heading.
void Player::AnimateCelebration() {
  _celebrationSequence.Stop();
  _celebrationSequence = StartSequence(TurnAndCheer(this, CelebrationHash, false));
}

engine::Sequence Player::TurnAndCheer(Player* self, int triggerHash, bool takeLock) {
  if (takeLock) self->Lock(self->transform());
  // The camera may not have existed in Awake, so it is looked up again here.
  if (self->_camera == nullptr) self->_camera = engine::Camera::Main(self->runtime());
  glm::vec3 heading(0);
  if (self->_camera != nullptr && self->m_Pivot != nullptr) {
    glm::vec3 toCamera = self->_camera->transform().position() - self->BodyPosition();
    // Flattened so that the character turns about the vertical and does not tilt up towards a
    // camera above it.
    toCamera.y = 0;
    heading = NormalizeOrZero(toCamera);
  }
  // Without the lock FixedUpdate keeps turning the body as well; sharing the heading makes both
  // turn the same way.
  self->_directionNorm = heading;
  float elapsed = 0.0f;
  // Ends within about 11 degrees of the camera, whose cosine is 0.98, or after 0.75 seconds. The
  // time limit matters for a zero heading: its dot product stays 0 and would never end the loop.
  // The cheer is triggered either way.
  while (self->m_Pivot != nullptr && glm::dot(self->m_Pivot->forward(), heading) < kVictoryFacingDot &&
         elapsed < kVictoryTurnSeconds) {
    const float dt = engine::Time::DeltaTime();
    elapsed += dt;
    const glm::vec3 facing = RotateTowards(self->m_Pivot->forward(), heading, dt * self->m_SpeedRotation);
    self->m_Pivot->SetRotation(engine::LookRotation(facing));
    co_await engine::NextFrame();
  }
  if (self->_animator != nullptr) self->_animator->SetTrigger(triggerHash);
  co_await engine::WaitRealtime(kVictoryHoldSeconds);
  // Released only after the hold, so the character cannot walk off during the cheer.
  if (takeLock) self->Unlock(self->transform());
}

// Names must match exactly. False means the name is unknown and nothing was done; true means it
// was recognised, not that the operation had an effect.
bool Player::InvokeOperation(const std::string& name) {
  if (name == "SetPowerupSpeed") SetPowerupSpeed();
  else if (name == "SetDefaultSpeed") SetDefaultSpeed();
  else if (name == "ActivateToolStrengthPowerup") ActivateToolStrengthPowerup();
  else if (name == "DeactivateToolStrengthPowerup") DeactivateToolStrengthPowerup();
  else if (name == "ActivateToolSizePowerup") ActivateToolSizePowerup();
  else if (name == "DeactivateToolSizePowerup") DeactivateToolSizePowerup();
  else if (name == "AnimateVictory") AnimateVictory();
  else if (name == "AnimateCelebration") AnimateCelebration();
  else if (name == "CarryObject") CarryObject();
  else if (name == "DropObject") DropObject();
  else return false;
  return true;
}

}  // namespace pellora
