/*
 * Supplies the steps shared by the icon flights: checking that icons can fly, spawning them,
 * moving and turning them, and giving them back. Launch in the header first asks IconsToLaunch for
 * the number, then calls SpawnIcon for each. The helpers that take an icon reference do nothing
 * once its object is gone, so a flight may outlive its icon.
 */
#include "game/resources/ResourceAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/resources/PoolManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/Random.h"

namespace pellora {

engine::Transform* ResourceAnimation::CharacterPivot() {
  if (characterPivotSource != nullptr) return characterPivotSource();
  Player* player = Player::Instance();
  return player != nullptr ? player->Pivot() : nullptr;
}

glm::quat ResourceAnimation::RandomRotation() {
  // Uniform over all rotations (Shoemake's method).
  const float u1 = Random::Range(0.0f, 1.0f);
  const float u2 = Random::Range(0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
  const float u3 = Random::Range(0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  // The arguments are in w, x, y, z order. Their squares add up to (1 - u1) + u1 = 1, so
  // normalizing only removes rounding error.
  return glm::normalize(glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

int ResourceAnimation::IconsToLaunch(CurrencySOImpl* currency, int count, Callback& endCallback) {
  if (PoolManager::Instance() == nullptr || currency == nullptr || currency->pickupTemplate == nullptr) {
    engine::Log::Warning("[ResourceAnimation] " + name() + ": no pool, currency or pickup template; nothing flies");
    // Run here because the 0 returned next keeps the loop in Launch from reaching a last icon.
    if (endCallback) endCallback();
    return 0;
  }
  // A count of 0 or -3 becomes 1, so there is a last icon to carry the end callback.
  return std::max(count, 1);
}

engine::GameObject* ResourceAnimation::SpawnIcon(CurrencySOImpl& currency) {
  PoolManager* pools = PoolManager::Instance();
  return pools != nullptr && currency.pickupTemplate != nullptr ? pools->Spawn(*currency.pickupTemplate) : nullptr;
}

void ResourceAnimation::ReleaseIcon(const engine::Ref<engine::GameObject>& icon) {
  engine::GameObject* object = icon.Get();
  if (object == nullptr) return;
  if (PoolManager* pools = PoolManager::Instance()) {
    pools->Release(*object);
  } else {
    // With no pool to return to, the icon is only hidden.
    object->SetActive(false);
  }
}

void ResourceAnimation::Place(const engine::Ref<engine::GameObject>& icon, const glm::vec3& position) {
  if (engine::GameObject* object = icon.Get()) object->transform().SetPosition(position);
}

void ResourceAnimation::Turn(const engine::Ref<engine::GameObject>& icon, const glm::quat& from, const glm::quat& to,
                             float t) {
  if (engine::GameObject* object = icon.Get()) {
    // Slerp would turn past the end rotations for a t outside 0 to 1, hence the clamp.
    object->transform().SetRotation(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
  }
}

}  // namespace pellora
