/*
 * Runs a loot bag from its tile's unlocking to its payout. ChangeState puts the bag on the map or
 * takes it off, OnEnter and OnExit pass the player's movements to the LootBagUI, and a button
 * press asks for the ad. The ad's reward callback leads to OnReward, which closes the bag at once
 * and grants the currency when the icons land. The collected flag is set once and never cleared,
 * and it blocks each of these paths afterwards.
 */
#include "game/facilities/LootBag.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/facilities/LootBagUI.h"
#include "game/player/Player.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/MappedObject.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
NullHapticManager nullHapticManager;
}  // namespace

void LootBag::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
  _hapticManager = container.TryResolve<IHapticManager>();
  if (_hapticManager == nullptr) _hapticManager = &nullHapticManager;
  _currencyManager = &container.Resolve<CurrencyManager>();
}

void LootBag::Awake() {
  _mappedObject = GetComponent<MappedObject>();
  if (_mappedObject == nullptr)
    engine::Log::Error("[LootBag] No MappedObject on '" + gameObject().name() +
                       "': the player cannot find it.");
  _lootBagUI = gameObject().GetComponentInChildren<LootBagUI>(true);
  _resourceAnimation = GetComponent<ResourceAnimation>();
  if (m_LootBagData.m_Currency == nullptr || m_LootBagData.m_AmountReward <= 0) {
    engine::Log::Error("[LootBag] '" + gameObject().name() +
                       "' gives nothing (no currency or an amount of 0 or less).");
  }
  if (_lootBagUI != nullptr) {
    _lootBagUI->Init(NumberAbbreviationExtensions::Abbreviate(m_LootBagData.m_AmountReward),
                     m_LootBagData.m_Currency);
    _rewardedVideoButton = _lootBagUI->gameObject().GetComponentInChildren<engine::Button>(true);
  }
  if (_rewardedVideoButton != nullptr)
    clickToken = _rewardedVideoButton->onClick.Add([this] { OnClickButton(); });
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = _parentTile.Get()) tileToken = tile->OnActivate.Add([this](bool) { ChangeState(true); });
  transform().SetRotation(glm::quat(1, 0, 0, 0));
}

// Awake has already subscribed to the tile, so this covers a tile unlocked earlier. A bag without
// a tile starts disabled.
void LootBag::Start() {
  const Tile* tile = _parentTile.Get();
  ChangeState(tile != nullptr && tile->IsUnlocked());
}

// The handlers capture a raw this and must go before the bag does. The tile is held by Ref because
// it may be destroyed first.
void LootBag::OnDestroy() {
  if (_rewardedVideoButton != nullptr) _rewardedVideoButton->onClick.Remove(clickToken);
  if (Tile* tile = _parentTile.Get()) tile->OnActivate.Remove(tileToken);
  if (_mappedObject != nullptr && _mappedObject->IsRegistered()) _mappedObject->UnregisterMap();
}

bool LootBag::IsRegistered() const {
  return _mappedObject != nullptr && _mappedObject->IsRegistered();
}

// Collected or worthless bags turn any request into a disable. Comparing with IsRegistered makes
// repeated calls harmless: a second ChangeState(true) does not register twice.
void LootBag::ChangeState(bool enable) {
  if (collected) enable = false;
  if (m_LootBagData.m_Currency == nullptr || m_LootBagData.m_AmountReward <= 0) enable = false;
  if (_rewardedVideoButton != nullptr) _rewardedVideoButton->SetEnabled(enable);
  if (_mappedObject == nullptr) return;
  if (enable && !_mappedObject->IsRegistered()) {
    _mappedObject->RegisterMap(DetectionRadius);
  } else if (!enable && _mappedObject->IsRegistered()) {
    _mappedObject->UnregisterMap();
  }
}

void LootBag::OnEnter() {
  if (collected) return;
  playerInside = true;
  if (_lootBagUI != nullptr) _lootBagUI->OnEnter();
}

void LootBag::OnExit() {
  // Once the bag is off the map an exit is ignored; otherwise LootBagUI::OnExit would bring back
  // the price bubble that Hide removed.
  if (!IsRegistered()) return;
  playerInside = false;
  if (_lootBagUI != nullptr) _lootBagUI->OnExit();
}

void LootBag::OnClickButton() {
  if (collected || rewardRequestRunning || _gameAdsManager == nullptr || !IsRegistered()) return;
  _hapticManager->Play(HapticType::LightImpact);
  rewardRequestRunning = true;
  // The ad can outlive the bag, so both callbacks go through a Ref.
  engine::Ref<LootBag> self(this);
  _gameAdsManager->ShowRewarded(
      "lootbag",
      [self](bool /*shown*/) {
        if (LootBag* bag = self.Get()) bag->rewardRequestRunning = false;
      },
      [self] {
        if (LootBag* bag = self.Get()) bag->OnReward();
      });
}

void LootBag::OnReward() {
  if (collected) return;
  // Set before the event is raised, so listeners already see the bag as collected.
  collected = true;
  playerInside = false;
  if (_mappedObject != nullptr && _mappedObject->IsRegistered()) _mappedObject->UnregisterMap();
  if (_lootBagUI != nullptr) _lootBagUI->Hide();
  if (m_Animator != nullptr) m_Animator->SetTrigger("Depop");
  OnAnyBagOpened.Invoke(*this);
  engine::Ref<LootBag> self(this);
  auto landed = [self] {
    LootBag* bag = self.Get();
    if (bag == nullptr) return;
    if (bag->m_LootBagData.m_Currency != nullptr) {
      // The whole amount is granted in one call: an amount of 50 arrives as 50.0f, not split over
      // the 30 icons.
      bag->_currencyManager->GainCurrency(*bag->m_LootBagData.m_Currency,
                                          static_cast<float>(bag->m_LootBagData.m_AmountReward),
                                          EEARNTYPE::NONE);
    }
    bag->gameObject().SetActive(false);
  };
  Player* player = Player::Instance();
  if (_resourceAnimation != nullptr && m_LootBagData.m_Currency != nullptr) {
    _resourceAnimation->PopParticles(m_LootBagData.m_Currency, FlightIcons, FlightSeconds,
                                     player != nullptr ? &player->transform() : nullptr, landed);
  } else {
    // With no flight to wait for, the payout happens immediately.
    landed();
  }
}

}  // namespace pellora
