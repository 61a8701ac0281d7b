/*
 * Sells tool upgrades at a workshop and applies the paid ones over time. A press on the button
 * reaches Upgrade, which raises the holder's pending level, takes the price and lets icons fly in;
 * after the last landing, UpgradeSequence applies levels until the holder's level has caught up
 * with the pending one. Both numbers live in the ToolHolder, and its change events lead back to
 * RefreshUI, which sets up the button, the gauge and the ad offer. EnsurePlayer must succeed
 * before the holder is used.
 */
#include "game/facilities/ToolUpgradeFacility.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/facilities/FacilityVisual.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/GainLabel.h"
#include "game/facilities/RewardedButtonUI.h"
#include "game/facilities/ToolUpgradeButtonUI.h"
#include "game/facilities/ToolUpgradeProgressUI.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/Map.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

NullHapticManager nullHapticManager;

// Limits the icons that fly, not the amount that is paid or gained.
int FlightIcons(std::int32_t amount) {
  return std::min<std::int32_t>(amount, ToolUpgradeFacility::MaxFlightIcons);
}

// A balance equal to the cost is enough. A cost without a currency cannot be spent, which blocks
// the whole upgrade it belongs to.
bool CanSpend(const CurrencyAmount& cost) {
  return cost.Currency() != nullptr && cost.Currency()->Value() >= static_cast<float>(cost.Amount());
}

}  // namespace

void ToolUpgradeFacility::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
  _hapticManager = container.TryResolve<IHapticManager>();
  if (_hapticManager == nullptr) _hapticManager = &nullHapticManager;
  _currencyManager = &container.Resolve<CurrencyManager>();
}

void ToolUpgradeFacility::Awake() {
  if (upgradeButtonUI != nullptr)
    upgradeClickToken = upgradeButtonUI->OnClick.Add([this](const ToolSO::Upgrade& u) { Upgrade(u); });
  if (rewardedButtonUI != nullptr)
    rewardClickToken = rewardedButtonUI->OnClick.Add([this](const CurrencyAmount& r) { Reward(r); });
  if (interactableArea != nullptr) {
    enteredToken = interactableArea->OnAreaEntered.Add([this] { OnEnter(); });
    exitedToken = interactableArea->OnAreaExited.Add([this] { OnExit(); });
  } else {
    engine::Log::Error("[ToolUpgradeFacility] '" + gameObject().name() +
                       "' has no interactable area: no one can use it.");
  }
  if (_gameAdsManager != nullptr) {
    rewardedAvailableToken =
        _gameAdsManager->OnRewardedAvailable.Add([this](bool a) { OnRewardedAvailable(a); });
    // Asked once here, so that the button need not wait for the next event to learn of an ad that
    // is already loaded.
    OnRewardedAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  }
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = _parentTile.Get())
    tileToken = tile->OnActivate.Add([this](bool init) { OnTileActivation(init); });
  // The result does not matter yet: if the character is already there, its level events are
  // followed from now on, otherwise later calls try again.
  EnsurePlayer();
}

void ToolUpgradeFacility::Start() {
  RefreshUI();
}

void ToolUpgradeFacility::OnDestroy() {
  if (upgradeButtonUI != nullptr) upgradeButtonUI->OnClick.Remove(upgradeClickToken);
  if (rewardedButtonUI != nullptr) rewardedButtonUI->OnClick.Remove(rewardClickToken);
  if (interactableArea != nullptr) {
    interactableArea->OnAreaEntered.Remove(enteredToken);
    interactableArea->OnAreaExited.Remove(exitedToken);
  }
  if (_gameAdsManager != nullptr) _gameAdsManager->OnRewardedAvailable.Remove(rewardedAvailableToken);
  // The tile and the holder are reached through references that are checked, as either may be gone
  // before the workshop is.
  if (Tile* tile = _parentTile.Get()) tile->OnActivate.Remove(tileToken);
  if (ToolHolder* holder = _toolHolder.Get()) {
    holder->OnLevelChanged.Remove(levelToken);
    holder->OnPendingLevelChanged.Remove(pendingToken);
  }
  // A token of 0 means no subscription. It is still set when the workshop goes while the player
  // stands inside.
  if (currencyToken != 0) _currencyManager->OnCurrencyChangedEvent.Remove(currencyToken);
  currencyToken = 0;
}

ToolHolder* ToolUpgradeFacility::Holder() const {
  return _toolHolder.Get();
}

// The character may come into the scene after the workshop: it is looked for again until found.
bool ToolUpgradeFacility::EnsurePlayer() {
  // Entered only while no holder is known, so repeated calls do not add the two subscriptions
  // again.
  if (_toolHolder.Get() == nullptr) {
    Player* player = Player::Instance();
    ToolHolder* holder = player != nullptr ? player->GetToolHolder() : nullptr;
    if (holder == nullptr) return false;
    _player = player;
    _toolHolder = holder;
    levelToken = holder->OnLevelChanged.Add([this] { RefreshUI(); });
    pendingToken = holder->OnPendingLevelChanged.Add([this] { RefreshUI(); });
  }
  const ToolHolder* holder = _toolHolder.Get();
  // Callers rely on this check: RefreshUI uses Tool() without a null test and takes
  // upgrades.back(), which needs a list that is not empty. The check runs on every call, but the
  // error is logged once.
  if (holder->Tool() == nullptr || holder->Tool()->upgrades.empty()) {
    if (!reportedInvalid) {
      engine::Log::Error("[ToolUpgradeFacility] '" + gameObject().name() +
                         "': the character's tool has no upgrades; the workshop is off.");
      reportedInvalid = true;
    }
    return false;
  }
  return true;
}

void ToolUpgradeFacility::OnRewardedAvailable(bool available) {
  if (rewardedButtonUI != nullptr) rewardedButtonUI->SetAvailable(available);
}

void ToolUpgradeFacility::OnTileActivation(bool isInitializing) {
  if (!EnsurePlayer()) return;
  // The area opens before the refresh, because RefreshUI closes it again when every level has been
  // applied. The other way round, a finished workshop would stay open.
  if (interactableArea != nullptr) interactableArea->Activate(isInitializing);
  RefreshUI();
}

void ToolUpgradeFacility::RefreshUI() {
  if (!EnsurePlayer()) return;
  ToolHolder& holder = *_toolHolder.Get();
  const std::vector<ToolSO::Upgrade>& upgrades = holder.Tool()->upgrades;
  // n counts the upgrades, p the paid ones and l the applied ones; an upgrade's index is the level
  // it starts from. With n = 3, p = 2 and l = 1, the button sells upgrades[2] while the gauge
  // shows upgrades[1].
  const int n = static_cast<int>(upgrades.size());
  const int p = holder.PendingLevel();
  const int l = holder.Level();

  // Follows the paid level, not the applied one: the button goes once the last upgrade is paid,
  // even if its time is still running.
  if (upgradeButtonUI != nullptr) upgradeButtonUI->gameObject().SetActive(p < n);
  if (upgradeProgressUI != nullptr) upgradeProgressUI->gameObject().SetActive(true);
  if (l < n) {
    if (upgradeProgressUI != nullptr)
      upgradeProgressUI->Configure(upgrades[static_cast<std::size_t>(std::max(l, 0))], false);
  } else {
    if (upgradeProgressUI != nullptr) upgradeProgressUI->Configure(upgrades.back(), true);
    if (interactableArea != nullptr && interactableArea->IsActive()) {
      interactableArea->Deactivate();
      // Clears playerInside and drops the currency subscription. OnEnter tests playerInside after
      // its own refresh because of this call.
      OnExit();
    }
  }
  // Nothing is left to sell, and p would be past the end of the list below.
  if (p >= n) {
    if (rewardedButtonUI != nullptr) rewardedButtonUI->gameObject().SetActive(false);
    return;
  }
  const ToolSO::Upgrade& next = upgrades[static_cast<std::size_t>(std::max(p, 0))];
  // The first upgrade leads to the level players call 2, so p = 0 shows "LEVEL 2".
  if (upgradeButtonUI != nullptr) upgradeButtonUI->Configure(next, p + 2);
  ConfigureReward(next);
}

// Offers the cost the player is furthest from paying, in its full amount and not just the missing
// part. With 80 of 100 wood and 10 of 50 stone, the shortfalls are 20 and 40, so the offer is 50
// stone.
void ToolUpgradeFacility::ConfigureReward(const ToolSO::Upgrade& upgrade) {
  if (rewardedButtonUI == nullptr) return;
  const CurrencyAmount* best = nullptr;
  std::int32_t bestShortfall = 0;
  for (const CurrencyAmount& cost : upgrade.Cost()) {
    if (cost.Currency() == nullptr || !WorldYields(cost.Currency())) continue;
    // Fractions do not count as held: with 9.7 in hand, a cost of 10 is short by 1.
    const auto held = static_cast<std::int32_t>(std::trunc(cost.Currency()->Value()));
    const std::int32_t shortfall = cost.Amount() - held;
    // Starting from 0 with a strict comparison leaves out costs already covered, and on a tie the
    // earlier cost stays. If nothing is short, best remains null and the button is switched off.
    if (shortfall > bestShortfall) {
      best = &cost;
      bestShortfall = shortfall;
    }
  }
  // Read before SetActive changes it, as it tells a newly appeared button from one that was
  // already up.
  const bool wasActive = rewardedButtonUI->gameObject().activeSelf();
  rewardedButtonUI->gameObject().SetActive(best != nullptr);
  if (best == nullptr) return;
  rewardedButtonUI->Configure(*best);
  // An ad button that comes up while the player stands here shows at once.
  if (!wasActive && playerInside) {
    rewardedButtonUI->SetAvailable(_gameAdsManager != nullptr && _gameAdsManager->IsRewardedVideoLoaded());
    rewardedButtonUI->Show();
  }
}

bool ToolUpgradeFacility::WorldYields(const CurrencySOImpl* currency) {
  // The world is searched on the first call only, and the set is reused by later refreshes.
  // Resources or converters added afterwards are not counted.
  if (!worldCurrenciesRead) {
    worldCurrenciesRead = true;
    const Map* map = gameObject().GetComponentInParent<Map>();
    outsideWorld = map == nullptr;
    if (map != nullptr) {
      // Every tile of the map is laid out at load, the closed ones inactive: their resources count too.
      std::vector<Resource*> resources;
      map->gameObject().GetComponentsInChildren(resources, true);
      for (const Resource* resource : resources) worldCurrencies.insert(resource->Currency());
      std::vector<ResourceConverter*> converters;
      map->gameObject().GetComponentsInChildren(converters, true);
      for (const ResourceConverter* converter : converters)
        worldCurrencies.insert(converter->conversion.Output().Currency());
      // Entries without a currency are dropped, so that null never passes for something the world
      // yields.
      worldCurrencies.erase(nullptr);
    }
  }
  // A workshop outside any world has no world to ask: it offers whatever is short, as it always did.
  return outsideWorld || worldCurrencies.count(currency) != 0;
}

void ToolUpgradeFacility::OnEnter() {
  if (!EnsurePlayer()) return;
  playerInside = true;
  // The token keeps a repeated entry from subscribing twice.
  if (currencyToken == 0)
    currencyToken = _currencyManager->OnCurrencyChangedEvent.Add([this] { RefreshUI(); });
  // Balances may have changed while no one was listening, and the refresh also decides which
  // buttons are active, so it comes before the two Show calls.
  RefreshUI();
  if (!playerInside) return;  // maxed: the area has just let go
  if (upgradeButtonUI != nullptr && upgradeButtonUI->gameObject().activeSelf()) upgradeButtonUI->Show();
  if (rewardedButtonUI != nullptr && rewardedButtonUI->gameObject().activeSelf()) {
    rewardedButtonUI->SetAvailable(_gameAdsManager != nullptr && _gameAdsManager->IsRewardedVideoLoaded());
    rewardedButtonUI->Show();
  }
}

// Reached from the area's exit event and from RefreshUI. Resetting the token lets a second call
// pass without removing the subscription again.
void ToolUpgradeFacility::OnExit() {
  playerInside = false;
  if (upgradeButtonUI != nullptr && upgradeButtonUI->gameObject().activeSelf()) upgradeButtonUI->Hide();
  if (rewardedButtonUI != nullptr && rewardedButtonUI->gameObject().activeSelf()) rewardedButtonUI->Hide();
  if (currencyToken != 0) _currencyManager->OnCurrencyChangedEvent.Remove(currencyToken);
  currencyToken = 0;
}

void ToolUpgradeFacility::Upgrade(const ToolSO::Upgrade& upgrade) {
  if (!EnsurePlayer()) return;
  ToolHolder& holder = *_toolHolder.Get();
  const std::vector<ToolSO::Upgrade>& upgrades = holder.Tool()->upgrades;
  const int rememberedPending = holder.PendingLevel();
  // Compares addresses, not contents: the button holds a pointer into this same list, so two
  // upgrades with equal prices are still told apart.
  if (rememberedPending < 0 || rememberedPending >= static_cast<int>(upgrades.size()) ||
      &upgrade != &upgrades[static_cast<std::size_t>(rememberedPending)]) {
    return;  // a button left over from an upgrade already paid
  }
  // Every cost is checked before anything changes, so an upgrade that is only partly affordable
  // leaves level and balances alone.
  if (!std::all_of(upgrade.Cost().begin(), upgrade.Cost().end(), CanSpend)) return;
  _hapticManager->Play(HapticType::LightImpact);
  // Raised before the price is taken, so that a refresh set off by the spending already works with
  // the new pending level. The upgrade reference stays usable, as it points into the tool's list
  // and not into the button.
  holder.IncrementPendingLevel();
  if (!_currencyManager->SpendCurrencies(upgrade.Cost())) {
    engine::Log::Error("[ToolUpgradeFacility] the price of level " + std::to_string(rememberedPending + 2) +
                       " could not be taken after it was checked.");
  }
  // Carries the number of upgrades paid, this one included: 1 for the first, which players know as
  // level 2.
  OnAnyUpgradePaid.Invoke(*this, rememberedPending + 1);

  // The flights end later, when the workshop may be gone, so the callback holds a checked
  // reference instead of this.
  engine::Ref<ToolUpgradeFacility> self(this);
  ResourceAnimation* flight =
      upgradeFacilityVisual != nullptr ? upgradeFacilityVisual->ResourceAnimationInput() : nullptr;
  // Shared by the copies of landed that go to the flights. With two costs it falls from 2 to 1 to
  // 0, and only the second landing gets past the check.
  auto remaining = std::make_shared<int>(static_cast<int>(upgrade.Cost().size()));
  // A running sequence takes the new pending level in its stride; otherwise the paid level starts when
  // the last of the price has flown in.
  auto landed = [self, remaining, rememberedPending] {
    if (--*remaining > 0) return;
    ToolUpgradeFacility* facility = self.Get();
    if (facility == nullptr) return;
    ToolHolder* h = facility->_toolHolder.Get();
    // If a second level is paid while the first still runs, rememberedPending is 1 and Level() is
    // 0, so the running sequence is left alone and finds the new level itself. For a first
    // purchase both are 0 and the sequence starts.
    if (h != nullptr && (h->Level() >= rememberedPending || !facility->IsUpgrading()))
      facility->StartUpgrade();
  };
  // No flight will call landed here. The counter is set to 1 so that the single call below
  // finishes at once, however many costs there are.
  if (upgrade.Cost().empty() || flight == nullptr) {
    *remaining = 1;
    landed();
    return;
  }
  for (const CurrencyAmount& cost : upgrade.Cost()) {
    flight->PopParticles(cost.Currency(), FlightIcons(cost.Amount()), FlightSeconds,
                         ResourceAnimation::CharacterPivot(), landed);
  }
}

void ToolUpgradeFacility::StartUpgrade() {
  // Two sequences at once would both apply levels to the same holder. The new one counts its time
  // from 0.
  upgradeSequence.Stop();
  upgradeSequence = StartSequence(UpgradeSequence(this));
}

engine::Sequence ToolUpgradeFacility::UpgradeSequence(ToolUpgradeFacility* self) {
  if (self->upgradeFacilityVisual != nullptr)
    self->upgradeFacilityVisual->SetWorking(true, IsUpgradingParameterId);
  float elapsed = 0;
  for (;;) {
    // Fetched again on every pass, since the holder may disappear or gain pending levels between
    // frames.
    ToolHolder* holder = self->_toolHolder.Get();
    const int n = holder != nullptr && holder->Tool() != nullptr
                      ? static_cast<int>(holder->Tool()->upgrades.size())
                      : 0;
    const int level = holder != nullptr ? holder->Level() : 0;
    // Ends when all paid levels are applied, and also when the holder is gone or its level lies
    // outside the list, which would make the index below invalid.
    if (holder == nullptr || level >= holder->PendingLevel() || level < 0 || level >= n) {
      if (self->upgradeProgressUI != nullptr) self->upgradeProgressUI->Progress(false, 1);
      if (self->upgradeFacilityVisual != nullptr)
        self->upgradeFacilityVisual->SetWorking(false, IsUpgradingParameterId);
      co_return;
    }
    const float duration = holder->Tool()->upgrades[static_cast<std::size_t>(level)].DurationInSeconds();
    // A duration that is zero, negative or not finite counts as instant, which also avoids
    // dividing by it.
    const bool timed = std::isfinite(duration) && duration > 0;
    if (self->upgradeProgressUI != nullptr)
      self->upgradeProgressUI->Progress(true, timed ? elapsed / duration : 1.0f);
    if (!timed || elapsed >= duration) {
      // The surplus goes to the next level: with a duration of 2 seconds and 2.1 elapsed, 0.1 is
      // carried over, so queued levels lose no time to frame steps.
      elapsed = timed ? elapsed - duration : 0.0f;
      holder->ApplyNextUpgrade();
      // Raised after the upgrade is applied, so Level() is already the new one.
      OnAnyUpgradeCompleted.Invoke(*self, holder->Level());
    }
    elapsed += engine::Time::DeltaTime();
    // Waiting on every pass means at most one level is applied per frame, even when several are
    // instant.
    co_await engine::NextFrame();
  }
}

void ToolUpgradeFacility::Reward(const CurrencyAmount& offered) {
  // Further presses are ignored until the running request has reported back.
  if (rewardRequestRunning || _gameAdsManager == nullptr || offered.currency == nullptr) return;
  rewardRequestRunning = true;
  engine::Ref<ToolUpgradeFacility> self(this);
  // A copy is needed because the argument refers to the button's own reward, which a refresh may
  // overwrite while the ad plays.
  const CurrencyAmount granted = offered;
  _gameAdsManager->ShowRewarded(
      "tool_upgrade",
      [self](bool /*shown*/) {
        // Cleared whether or not the ad was shown, otherwise a failed request would block the
        // button for good.
        if (ToolUpgradeFacility* facility = self.Get()) facility->rewardRequestRunning = false;
      },
      [self, granted] {
        ToolUpgradeFacility* facility = self.Get();
        if (facility == nullptr) return;
        auto landed = [self, granted] {
          ToolUpgradeFacility* f = self.Get();
          if (f == nullptr) return;
          // Paid on landing, so the balance and the label change when the icons arrive and not
          // when the ad ends.
          f->_currencyManager->GainCurrency(*granted.currency, static_cast<float>(granted.amount),
                                            EEARNTYPE::NONE);
          ShowGainLabel(f->m_LabelRewardResource,
                        f->upgradeFacilityVisual != nullptr
                            ? f->upgradeFacilityVisual->GainResourceLabelTransform()
                            : &f->transform(),
                        granted.amount, granted.currency);
        };
        ResourceAnimation* flight = facility->upgradeFacilityVisual != nullptr
                                        ? facility->upgradeFacilityVisual->ResourceAnimationRewarded()
                                        : nullptr;
        // Without an animation there is no landing to wait for, so the reward is paid directly.
        if (flight != nullptr) {
          flight->PopParticles(granted.currency, FlightIcons(granted.amount), FlightSeconds,
                               ResourceAnimation::CharacterPivot(), landed);
        } else {
          landed();
        }
      });
}

}  // namespace pellora
