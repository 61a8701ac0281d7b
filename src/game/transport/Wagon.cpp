#include "game/transport/Wagon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace pellora {

void Wagon::Awake() {
  // A new wagon is empty: the load's objects stand ready, their renderers off.
  for (engine::MeshRenderer* element : m_FillElements) {
    if (element == nullptr) continue;
    element->gameObject().SetActive(true);
    element->SetEnabled(false);
  }
  currentForward = transform().forward();
}

void Wagon::UpdateTransform(const glm::vec3& position, const glm::vec3& forward, bool isInitializing) {
  if (isInitializing) {
    currentForward = forward;
  } else {
    const float t = std::clamp(engine::Time::DeltaTime() * 8.0f, 0.0f, 1.0f);
    currentForward = currentForward + (forward - currentForward) * t;
  }
  const float length = glm::length(currentForward);
  if (length > 1e-5f) {
    transform().SetPosition(position);
    transform().SetForward(currentForward / length);
  } else {
    transform().SetPosition(position);
  }
}

void Wagon::Fill(float percentage) {
  const int count = static_cast<int>(m_FillElements.size());
  const int shown = std::clamp(static_cast<int>(static_cast<float>(count) * percentage), 0, count);
  for (int i = 0; i < shown; ++i) {
    if (m_FillElements[static_cast<std::size_t>(i)] != nullptr) m_FillElements[static_cast<std::size_t>(i)]->SetEnabled(true);
  }
}

void Wagon::UnFill(float percentage) {
  const int count = static_cast<int>(m_FillElements.size());
  if (count == 0) return;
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
