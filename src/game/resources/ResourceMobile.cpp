/*
 * Moves a creature along straight legs between random points of its zone, keeping it on the
 * ground. Resource and tile events set the speed and animation and call StartWandering, which
 * keeps at most one Wander coroutine running through _isWalking. Wander reads the speed every
 * frame, so emptying or regrowing takes effect in the middle of a leg. Whatever stops the
 * coroutine must also clear the flag, or the creature never starts again.
 */
#include "game/resources/ResourceMobile.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/Vector3Helper.h"
#include "game/world/Tile.h"
#include "game/world/WorldZone.h"

namespace pellora {

void ResourceMobile::Awake() {
  Resource::Awake();
  _walkableLayerMask = engine::LayerMask::GetMask({"Walkable"});
  hitToken_ = OnHitPart.Add([this](const OnHitEvent& hit) { HandleHit(hit); });
  respawnToken_ = OnRespawn.Add([this] { HandleRespawn(); });
  emptyToken_ = OnEmptyPart.Add([this] { HandleEmpty(); });
  // Seeding the smoothed height with the current one keeps the first step from sliding up from
  // zero.
  _heightCache = transform().position().y;
  _cachePosition = transform().position();
  engine::GameObject* parent = gameObject().parentObject();
  _parentTile = parent != nullptr ? parent->GetComponentInParent<Tile>() : nullptr;
  if (_parentTile != nullptr) tileToken_ = _parentTile->OnActivate.Add([this](bool) { HandleTileActivated(); });
  _lastTile = _parentTile;
  _lastUsedTiles.assign(1, _parentTile);
  _speed = m_SpeedWalk;
}

void ResourceMobile::OnDisable() {
  // The wandering sequence ends with the object; the next activation starts it again.
  _isWalking = false;
}

void ResourceMobile::OnDestroy() {
  if (_parentTile != nullptr) _parentTile->OnActivate.Remove(tileToken_);
  OnHitPart.Remove(hitToken_);
  OnRespawn.Remove(respawnToken_);
  OnEmptyPart.Remove(emptyToken_);
}

void ResourceMobile::SetTrigger(const char* trigger) {
  if (m_Animator != nullptr) m_Animator->SetTrigger(trigger);
}

void ResourceMobile::HandleTileActivated() {
  SetTrigger("OnMove");
  StartWandering();
}

void ResourceMobile::HandleHit(const OnHitEvent& hit) {
  // Kept as authored: only a hit that leaves the creature untouched would stop it, so creatures keep
  // walking when hit.
  if (hit.NextStep != 0) return;
  SetTrigger("OnFirstHit");
  _wanderSequence.Stop();
  _isWalking = false;
}

// If the creature is already walking, StartWandering returns at once and only the new speed
// changes the current leg.
void ResourceMobile::HandleEmpty() {
  if (m_ParticlesOnFlee != nullptr) m_ParticlesOnFlee->Play();
  _speed = m_SpeedRunning;
  SetTrigger("OnLastHit");
  StartWandering();
}

void ResourceMobile::HandleRespawn() {
  if (m_ParticlesOnFlee != nullptr) m_ParticlesOnFlee->Stop();
  _speed = m_SpeedWalk;
  SetTrigger("OnMove");
  StartWandering();
}

void ResourceMobile::StartWandering() {
  if (_isWalking || !gameObject().activeInHierarchy()) return;
  _isWalking = true;
  _wanderSequence = StartSequence(Wander(this));
}

engine::Sequence ResourceMobile::Wander(ResourceMobile* self) {
  engine::Transform& t = self->transform();
  for (;;) {
    const glm::vec3 base = t.position();
    // Trimming to two before the push below keeps the list at three at most, oldest first. The
    // zone therefore sees no more than two recent tiles.
    while (self->_lastUsedTiles.size() > static_cast<std::size_t>(MaxRecentTiles - 1)) {
      self->_lastUsedTiles.erase(self->_lastUsedTiles.begin());
    }
    // Without a zone the destination is the current spot, so the creature stays put while the loop
    // keeps ticking.
    glm::vec3 destination = base;
    if (self->m_Zone != nullptr) {
      auto [point, tile] = self->m_Zone->GetRandomPointInZone(self->_lastUsedTiles, self->_lastTile);
      destination = point;
      self->_lastTile = tile;
    }
    self->_lastUsedTiles.push_back(self->_lastTile);
    float progress = 0;
    const float distance = glm::length(base - destination);
    const glm::vec3 heading = destination - base;
    while (progress < 1) {
      glm::vec3 position = base + heading * std::clamp(progress, 0.0f, 1.0f);
      t.SetPosition(position);
      const float dt = engine::Time::DeltaTime();
      const glm::vec3 forward = Vector3Helper::Slerp(t.forward(), Vector3Helper::Normalize(heading), TurnRate * dt);
      // A zero vector has no direction to face, so the old facing is kept.
      if (forward != glm::vec3(0)) t.SetForward(forward);
      engine::RaycastHit hit;
      // The ray starts one unit above the path point. If it hits nothing, the straight-line height
      // set above stays.
      if (engine::Physics::Raycast(position + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit,
                                   engine::PhysicsWorld::kInfinity, self->_walkableLayerMask)) {
        // A 0.02 s frame closes 16% of the gap to the ground; from 0.125 s up the clamp makes it
        // snap without overshooting.
        self->_heightCache += (hit.point.y - self->_heightCache) * std::clamp(HeightRate * dt, 0.0f, 1.0f);
        position.y = self->_heightCache;
        t.SetPosition(position);
      }
      self->_cachePosition = position;
      // A destination on the spot ends the leg at once.
      progress = distance > 0 ? progress + dt * self->_speed / distance : 1.0f;
      co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
  }
}

}  // namespace pellora
