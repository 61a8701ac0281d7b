/*
 * Places one wagon along the track and shows its load. UpdateTransform eases the stored forward
 * towards the given one (or snaps to it when initializing), builds a rotation from it, adds the
 * lean from Bank and moves the transform. currentForward, lastPosition and roll carry over between
 * calls, so each result depends on the one before. Fill and UnFill switch the load's renderers by
 * index; the powerup methods recolour the body instead.
 */
#include "game/transport/Wagon.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace pellora {

void Wagon::Awake() {
  // Without authored renderers the wagon's own mesh takes the powerup's colour.
  if (renderers.empty()) {
    if (auto* own = GetComponent<engine::MeshRenderer>()) renderers.push_back(own);
  }
  // A new wagon is empty: the load's objects stand ready, their renderers off.
  for (engine::MeshRenderer* element : m_FillElements) {
    if (element == nullptr) continue;
    element->gameObject().SetActive(true);
    element->SetEnabled(false);
  }
  currentForward = transform().forward();
}

void Wagon::UpdateTransform(const glm::vec3& position, const glm::vec3& forward, bool isInitializing) {
  const glm::vec3 before = currentForward;
  if (isInitializing) {
    currentForward = forward;
  } else {
    // At 60 frames a second t is 8/60, about 0.13. The clamp makes a frame of 0.125 s or longer
    // land on the new forward instead of overshooting it.
    const float t = std::clamp(engine::Time::DeltaTime() * 8.0f, 0.0f, 1.0f);
    currentForward = currentForward + (forward - currentForward) * t;
  }
  const float length = glm::length(currentForward);
  // Easing between opposite directions can pass through zero, which has no heading: the wagon then
  // moves but keeps its last rotation.
  if (length < 1e-5f) {
    transform().SetPosition(position);
    lastPosition = position;
    return;
  }
  const glm::vec3 facing = currentForward / length;
  // When facing straight up or down, world up is parallel to the facing and fixes no rotation, so
  // a horizontal axis replaces it.
  const glm::vec3 up = std::abs(facing.y) > 0.9999f ? glm::vec3(0, 0, facing.y > 0 ? -1 : 1) : glm::vec3(0, 1, 0);
  glm::quat rotation = glm::quatLookAtLH(facing, up);
  if (bankAngle > 0) {
    roll = Bank(before, currentForward, position - lastPosition, bankAngle, roll, isInitializing);
    if (roll != 0) rotation = rotation * glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
  }
  // One move per step: the wagon and its load are told once.
  transform().SetPositionAndRotation(position, rotation);
  lastPosition = position;
}

float Wagon::Bank(const glm::vec3& before, const glm::vec3& after, const glm::vec3& moved, float maxAngle, float current,
                  bool isInitializing) {
  // The turn per unit of distance (the curve's bend) sets the lean, outwards as a rider feels it; the
  // lean follows it smoothly so that a joint between pieces does not jolt.
  constexpr float kDegreesPerBend = 90.0f;
  const float distance = glm::length(glm::vec2(moved.x, moved.z));
  const glm::vec3 a = glm::length(before) > 1e-5f ? glm::normalize(before) : glm::vec3(0, 0, 1);
  const glm::vec3 b = glm::length(after) > 1e-5f ? glm::normalize(after) : a;
  // Sine of the turn per unit travelled: 0.1 over 0.5 units is a bend of 0.2, so a target of 18
  // degrees before the clamp. Hardly any movement counts as no bend, which also avoids dividing by
  // zero.
  const float bend = distance > 1e-4f ? glm::cross(a, b).y / distance : 0.0f;
  const float target = std::clamp(bend * kDegreesPerBend, -maxAngle, maxAngle);
  if (isInitializing) return target;
  const float t = std::clamp(engine::Time::DeltaTime() * 6.0f, 0.0f, 1.0f);
  return current + (target - current) * t;
}

void Wagon::Fill(float percentage) {
  const int count = static_cast<int>(m_FillElements.size());
  // Truncates: 8 elements at 0.6 give 4.8, so the first 4 go on. Nothing is switched off here,
  // even for a lower percentage.
  const int shown = std::clamp(static_cast<int>(static_cast<float>(count) * percentage), 0, count);
  for (int i = 0; i < shown; ++i) {
    if (m_FillElements[static_cast<std::size_t>(i)] != nullptr) m_FillElements[static_cast<std::size_t>(i)]->SetEnabled(true);
  }
}

void Wagon::UnFill(float percentage) {
  const int count = static_cast<int>(m_FillElements.size());
  if (count == 0) return;
  // The cap at count - 1 makes the last element go off even at 1.0. With 8 elements at 0.6, keep
  // is 4 and indexes 7 down to 4 go off.
  const int keep = std::clamp(static_cast<int>(static_cast<float>(count) * percentage), 0, count - 1);
  for (int i = count - 1; i >= keep; --i) {
    if (m_FillElements[static_cast<std::size_t>(i)] != nullptr) m_FillElements[static_cast<std::size_t>(i)]->SetEnabled(false);
  }
}

int Wagon::VisibleLoad() const {
  int shown = 0;
  for (const engine::MeshRenderer* element : m_FillElements) shown += element != nullptr && element->enabled() ? 1 : 0;
  return shown;
}

void Wagon::ToggleTrail(bool state) {
  if (trail != nullptr) trail->SetActive(state);
}

void Wagon::ActivatePowerup() {
  for (engine::MeshRenderer* r : renderers) {
    if (r != nullptr) r->SetColor(powerupColor);
  }
  if (sparkleFx != nullptr) sparkleFx->SetActive(true);
}

void Wagon::DeactivatePowerup() {
  for (engine::MeshRenderer* r : renderers) {
    if (r != nullptr) r->SetColor(baseColor);
  }
  if (sparkleFx != nullptr) sparkleFx->SetActive(false);
}

}  // namespace pellora
