/*
 * Sweeps a box between two markers over several frames and hits what it touches. StartCast picks
 * the markers and starts the Sweep sequence, which calls Cast for each step; Cast filters out
 * objects already met and passes the rest to TryHit. The list of met objects belongs to one swing,
 * so only one sweep may run at a time. Inject has to come before Awake, which fills the services
 * that were not found.
 */
#include "game/player/ToolRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "game/player/IPowerupSpawner.h"
#include "game/player/ToolHolder.h"
#include "game/world/IGameEventManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/IHittable.h"

namespace pellora {

namespace {
// Used when the container offers no such service, so that TryHit can call both without a null
// check.
NullHapticManager g_nullHaptics;
NullPowerupSpawner g_nullSpawner;
}  // namespace

void ToolRaycaster::Inject(const engine::di::Container& container) {
  _hapticManager = container.TryResolve<IHapticManager>();
  _eventManager = container.TryResolve<IGameEventManager>();
  _powerupSpawner = container.TryResolve<IPowerupSpawner>();
}

void ToolRaycaster::Awake() {
  if (_hapticManager == nullptr) _hapticManager = &g_nullHaptics;
  if (_powerupSpawner == nullptr) _powerupSpawner = &g_nullSpawner;
  _colliderIds.reserve(RaycastHitsCapacity);
  // The presence of the key is what counts, not its value; it carries the first hit over to later
  // sessions.
  _hitFirstResource = engine::platform::Preferences::HasKey(HitFirstResourceKey);
}

bool ToolRaycaster::InvokeOperation(const std::string& name) {
  if (name == "StartCast") {
    StartCast();
    return true;
  }
  if (name == "StopCast") return true;
  if (name == "SetToolUpsized" || name == "SetToolDefaultSize") {
    SetToolUpsized(name == "SetToolUpsized");
    return true;
  }
  return false;
}

void ToolRaycaster::StartCast() {
  // An older sweep left running would share and clear the same list of met objects.
  _sweep.Stop();
  engine::Transform* startMarker = _isToolUpsized ? m_StartUpsizedPos : m_StartPos;
  engine::Transform* endMarker = _isToolUpsized ? m_EndUpsizedPos : m_EndPos;
  if (startMarker == nullptr || endMarker == nullptr) {
    engine::Log::Error("[ToolRaycaster] '" + gameObject().name() + "' has no swing markers; no sweep.");
    return;
  }
  // The marker positions are read once here; the path stays fixed even if the markers move during
  // the swing.
  _sweep = StartSequence(Sweep(this, startMarker->position(), endMarker->position(), m_Duration));
}

engine::Sequence ToolRaycaster::Sweep(ToolRaycaster* self, glm::vec3 start, glm::vec3 end, float duration) {
  self->_colliderIds.clear();
  glm::vec3 last = start;
  float t = 0.0f;
  // With a duration of 0.1 and frames of 0.04, steps reach 0, 0.4 and 0.8 of the path, and the
  // cast after the loop covers the rest to the end. A duration of zero skips the loop, and its
  // division, and sweeps the whole path at once.
  while (t < duration) {
    const glm::vec3 current = start + (end - start) * std::clamp(t / duration, 0.0f, 1.0f);
    self->Cast(last, current);
    last = current;
    t += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  self->Cast(last, end);
}

void ToolRaycaster::Cast(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3& extents = Extents();
  const glm::quat rotation = transform().rotation();
  // The cast starts extents.z ahead of the marker along the object's own z axis: 0.1 for the
  // default box, 0.75 for the upsized one.
  const glm::vec3 origin = from + rotation * glm::vec3(0, 0, extents.z);
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  // The first step of a sweep has no length, and dividing by it would give an invalid direction.
  const glm::vec3 direction = distance < 0.00001f ? glm::vec3(0) : delta / distance;
  const int count = engine::Physics::BoxCast(origin, extents, direction, _raycastHits.data(), RaycastHitsCapacity,
                                             rotation, distance, m_ResourceLayerMask);
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = _raycastHits[static_cast<std::size_t>(i)].collider;
    if (collider == nullptr) continue;
    const engine::GameObject* id = &collider->gameObject();
    // Compared by object, not by collider, so an object with several colliders is met once. It is
    // recorded before TryHit, so a target that refuses the hit is not asked again in this swing.
    if (std::find(_colliderIds.begin(), _colliderIds.end(), id) != _colliderIds.end()) continue;
    _colliderIds.push_back(id);
    TryHit(*collider);
  }
}

void ToolRaycaster::TryHit(engine::Collider& collider) {
  auto* hittable = collider.gameObject().GetComponent<IHittable>();
  if (hittable == nullptr || m_ToolHolder == nullptr || !hittable->CanBeHit(*m_ToolHolder)) return;
  if (!_hitFirstResource) {
    engine::platform::Preferences::SetInt(HitFirstResourceKey, 1);
    if (_eventManager != nullptr) _eventManager->TrackEvent("hit_first_resource", {});
    _hitFirstResource = true;
  }
  _hapticManager->Play(HapticType::LightImpact);
  // Read before the hit: the target may react by moving or going away.
  const glm::vec3 position = collider.transform().position();
  hittable->OnHit(*m_ToolHolder);
  _powerupSpawner->OnHit(position);
}

}  // namespace pellora
