/*
 * Turns tool hits into health loss, currency and a floating label, and brings the resource back
 * after a delay. OnHit works out the damage, raises the hit events, credits the currency and
 * restarts the respawn sequence; at zero health it also switches the collider off until Respawn
 * switches it on again. A player who bumps into the resource with too weak a tool gets a
 * missing-tool bubble instead. Labels and bubbles come from the PoolManager and are released by
 * the callback given to their Play.
 */
#include "game/resources/Resource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/MissingToolBubble.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/LabelResourceReward.h"
#include "game/resources/PoolManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/IGameAdsManager.h"

namespace pellora {

void Resource::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
}

void Resource::Awake() {
  _player = Player::Instance();
  _collider = GetComponent<engine::Collider>();
  if (m_Health <= 0) {
    engine::Log::Error("[Resource] " + name() + " has no health points (" + std::to_string(m_Health) +
                       "); it yields nothing");
  }
  // A negative authored health becomes 0, which keeps the clamp range in OnHit valid.
  _currentHealth = std::max(m_Health, 0);
}

Player* Resource::GetPlayer() {
  if (!_player) _player = Player::Instance();
  return _player.Get();
}

bool Resource::CanBeHit(ToolHolder& toolHolder) { return toolHolder.Level() >= m_HittableLevel; }

// With a total of 10 and a health of 4, a damage of 1 gives 2.5 and yields 2, while a damage of 3
// gives 7.5 and yields 8. The early return avoids dividing by zero.
int Resource::GetAmountByHit(int damage) const {
  if (m_Health <= 0) return 0;
  const float share = static_cast<float>(damage) * static_cast<float>(m_TotalValue) / static_cast<float>(m_Health);
  // rint rounds halves to even in the default rounding mode.
  const float rounded = std::rint(share);
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  // Converting a float outside the range of int is undefined behaviour, so the value is clamped
  // first. INT_MAX itself would round up to 2^31 as a float and be out of range.
  return static_cast<int>(std::clamp(rounded, -kLimit, kLimit));
}

void Resource::OnHit(ToolHolder& toolHolder) {
  if (_gameAdsManager != nullptr) _gameAdsManager->ShowInterstitial(InterstitialSpacingSeconds);

  Player* player = GetPlayer();
  const int level = player != nullptr && player->IsPowerupToolStrengthActive() ? StrengthPowerupLevel : toolHolder.Level();
  // One more health point per tool level above the one required; a tool below it takes nothing.
  const int damage = std::clamp(level - m_HittableLevel + 1, 0, _currentHealth);
  const int previousHealth = _currentHealth;
  _currentHealth -= damage;
  const int amount = GetAmountByHit(damage);

  // With 5 health points of which 4 remain, a damage of 2 reports step 1 to step 3.
  const OnHitEvent hit{m_Health - previousHealth, m_Health - _currentHealth, amount};
  OnHitPart.Invoke(hit);
  OnAnyHitPart.Invoke(*this, hit);

  if (m_Currency != nullptr) {
    m_Currency->GainCurrency(static_cast<float>(amount), EEARNTYPE::RESOURCES);
  } else {
    engine::Log::Warning("[Resource] " + name() + " has no currency to credit");
  }
  SpawnLabelReward(amount);

  // The pending respawn is stopped first, so that the delay counts from the latest hit and one
  // sequence at most is waiting.
  _respawnSequence.Stop();
  _respawnSequence = StartSequence(RespawnAfter(this, m_TimerRespawnInSeconds));

  if (_currentHealth == 0) {
    if (_collider != nullptr) _collider->SetEnabled(false);
    OnEmptyPart.Invoke();
  }
}

engine::Sequence Resource::RespawnAfter(Resource* self, float delay) {
  co_await engine::Wait(delay);
  self->Respawn();
}

// Listeners of OnRespawn run before the health is refilled, so CurrentHealth still gives them the
// old value.
void Resource::Respawn() {
  OnRespawn.Invoke();
  _currentHealth = std::max(m_Health, 0);
  if (_collider != nullptr) _collider->SetEnabled(true);
}

void Resource::SpawnLabelReward(int amount) {
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr || m_LabelRewardResource == nullptr) return;
  engine::GameObject* instance = pools->Spawn(*m_LabelRewardResource, transform().position(), glm::quat(1, 0, 0, 0));
  if (instance == nullptr) return;
  auto* label = instance->GetComponent<LabelResourceReward>();
  engine::Ref<engine::GameObject> labelObject(instance);
  if (label == nullptr) {
    engine::Log::Warning("[Resource] the label template " + m_LabelRewardResource->name() + " has no LabelResourceReward");
    pools->Release(*instance);
    return;
  }
  // The callback holds a reference instead of a raw pointer, since the label may be destroyed
  // before it finishes. The manager is looked up again for the same reason.
  label->Play(amount, m_Currency, [labelObject] {
    if (engine::GameObject* o = labelObject.Get()) {
      if (PoolManager* p = PoolManager::Instance()) p->Release(*o);
    }
  });
}

void Resource::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider == nullptr || !collision.collider->CompareTag("Player")) return;
  Player* player = GetPlayer();
  ToolHolder* toolHolder = player != nullptr ? player->GetToolHolder() : nullptr;
  if (toolHolder != nullptr && toolHolder->Level() < m_HittableLevel) SpawnTooltip();
}

void Resource::SpawnTooltip() {
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  // The initial time is the lowest float, so the first difference is huge and the first bubble is
  // never held back.
  const float elapsed = now - _lastTooltipTime;
  // A clock that went back (a new runtime) counts as long ago.
  if (elapsed >= 0 && elapsed < TooltipCooldown) return;
  // Recorded before the checks below, so an attempt that shows nothing also starts the cooldown
  // and its warning is not repeated on every contact.
  _lastTooltipTime = now;

  Player* player = GetPlayer();
  ToolHolder* toolHolder = player != nullptr ? player->GetToolHolder() : nullptr;
  const ToolSO* tool = toolHolder != nullptr ? toolHolder->Tool() : nullptr;
  if (tool == nullptr || tool->upgrades.empty()) {
    engine::Log::Warning("[Resource] " + name() + ": no tool upgrades to show in the missing-tool bubble");
    return;
  }
  const int count = static_cast<int>(tool->upgrades.size());
  // With 5 upgrades, a required level of 3 picks index 2, level 0 is raised from -1 to index 0,
  // and level 9 is held at index 4. The list is not empty here, so the range is valid.
  const int index = std::clamp(std::min(m_HittableLevel - 1, count - 1), 0, count - 1);
  const ToolSO::Upgrade& upgrade = tool->upgrades[static_cast<std::size_t>(index)];

  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr || m_TooltipCannotBeHit == nullptr) return;
  engine::GameObject* instance =
      pools->Spawn(*m_TooltipCannotBeHit, transform().position() + m_TooltipOffset, glm::quat(1, 0, 0, 0));
  if (instance == nullptr) return;
  auto* bubble = instance->GetComponent<MissingToolBubble>();
  if (bubble == nullptr) {
    engine::Log::Warning("[Resource] the bubble template " + m_TooltipCannotBeHit->name() + " has no MissingToolBubble");
    pools->Release(*instance);
    return;
  }
  engine::Ref<engine::GameObject> bubbleObject(instance);
  bubble->Play(upgrade, m_HittableLevel + 1, [bubbleObject] {
    if (engine::GameObject* o = bubbleObject.Get()) {
      if (PoolManager* p = PoolManager::Instance()) p->Release(*o);
    }
  });
}

}  // namespace pellora
