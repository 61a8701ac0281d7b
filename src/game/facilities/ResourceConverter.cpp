/*
 * Exchanges one currency for another in batches, on the spot or over time, and pays a separate
 * reward for a watched ad. While the player is inside the area, a currency subscription keeps the
 * buttons offering what can be afforded, and their clicks arrive in Convert(). With a batch time
 * above 0 the output joins _pendingConversionAmount, which is stored and worked off by the
 * Production() sequence; otherwise it is paid when the icons land. Exchange, production and reward
 * all pay through GainOutput(). A conversion that fails Validate() leaves the converter idle.
 */
#include "game/facilities/ResourceConverter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/facilities/FacilityVisual.h"
#include "game/facilities/GainLabel.h"
#include "game/facilities/ResourceConverterButtonUI.h"
#include "game/facilities/ResourceConverterProgressUI.h"
#include "game/facilities/RewardedButtonUI.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

// Used when no haptic manager is registered, so Convert() can call Play() without a null check.
NullHapticManager nullHapticManager;

// Limits the icons that fly, not the currency spent or gained; up to the cap, one icon flies per
// unit.
int FlightIcons(std::int32_t amount) {
  return std::min<std::int32_t>(amount, ResourceConverter::MaxFlightIcons);
}

}  // namespace

void ResourceConverter::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
  _hapticManager = container.TryResolve<IHapticManager>();
  if (_hapticManager == nullptr) _hapticManager = &nullHapticManager;
  _gameDataManager = container.TryResolve<GameDataManager>();
  _currencyManager = &container.Resolve<CurrencyManager>();
}

// Scales the time along with the amounts: 5 in, 2 out and 3 seconds, times 4, become 20, 8 and 12.
// A batch time of 0 stays 0, so a multiplied exchange still takes the immediate path in Convert().
CurrencyConversion ResourceConverter::Multiply(const CurrencyConversion& conversion, int multiplier) {
  CurrencyConversion multiplied = conversion;
  multiplied.input.amount = conversion.input.amount * multiplier;
  multiplied.output.amount = conversion.output.amount * multiplier;
  multiplied.delayInSeconds = conversion.delayInSeconds * static_cast<float>(multiplier);
  return multiplied;
}

// Returns false for a conversion that cannot run, but repairs a bad batch time in place. The
// amounts must be above 0 because RefreshUI() divides by the input amount and OnTileActivation()
// by the output amount.
bool ResourceConverter::Validate() {
  const std::string where = "[ResourceConverter] '" + gameObject().name() + "': ";
  if (conversion.input.currency == nullptr || conversion.output.currency == nullptr) {
    engine::Log::Error(where + "the conversion needs an input and an output currency; the converter is off.");
    return false;
  }
  if (conversion.input.currency == conversion.output.currency) {
    engine::Log::Error(where + "the conversion takes and gives " + conversion.input.currency->currencyName +
                       "; the converter is off.");
    return false;
  }
  if (conversion.input.amount <= 0 || conversion.output.amount <= 0) {
    engine::Log::Error(where + "the conversion's amounts must be above 0; the converter is off.");
    return false;
  }
  // The isfinite() test is needed beside the sign test: NaN < 0 is false, so NaN would otherwise
  // pass as a time.
  if (!std::isfinite(conversion.delayInSeconds) || conversion.delayInSeconds < 0) {
    engine::Log::Error(where + "the batch time " + std::to_string(conversion.delayInSeconds) +
                       " is not a time; it converts at once.");
    conversion.delayInSeconds = 0;
  }
  return true;
}

void ResourceConverter::Awake() {
  // Comes first, because it may set the batch time to 0 and the progress UI is configured from the
  // same conversion further down.
  valid = Validate();
  auto convert = [this](const CurrencyConversion& c) { Convert(c); };
  if (singleConversionButtonUI != nullptr) singleClickToken = singleConversionButtonUI->OnClick.Add(convert);
  if (multipleConversionButtonUI != nullptr)
    multipleClickToken = multipleConversionButtonUI->OnClick.Add(convert);
  if (rewardedButtonUI != nullptr) {
    rewardedButtonUI->Configure(reward);
    rewardClickToken = rewardedButtonUI->OnClick.Add([this](const CurrencyAmount& r) { Reward(r); });
  }
  if (_gameAdsManager != nullptr) {
    rewardedAvailableToken =
        _gameAdsManager->OnRewardedAvailable.Add([this](bool a) { OnRewardedAvailable(a); });
    OnRewardedAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  }
  if (interactableArea != nullptr) {
    enteredToken = interactableArea->OnAreaEntered.Add([this] { OnEnter(); });
    exitedToken = interactableArea->OnAreaExited.Add([this] { OnExit(); });
  } else {
    engine::Log::Error("[ResourceConverter] '" + gameObject().name() +
                       "' has no interactable area: no one can use it.");
  }
  if (resourceConverterProgressUI != nullptr) resourceConverterProgressUI->Configure(conversion);
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = _parentTile.Get())
    tileToken = tile->OnActivate.Add([this](bool init) { OnTileActivation(init); });
}

void ResourceConverter::OnDestroy() {
  if (singleConversionButtonUI != nullptr) singleConversionButtonUI->OnClick.Remove(singleClickToken);
  if (multipleConversionButtonUI != nullptr) multipleConversionButtonUI->OnClick.Remove(multipleClickToken);
  if (rewardedButtonUI != nullptr) rewardedButtonUI->OnClick.Remove(rewardClickToken);
  if (_gameAdsManager != nullptr) _gameAdsManager->OnRewardedAvailable.Remove(rewardedAvailableToken);
  if (interactableArea != nullptr) {
    interactableArea->OnAreaEntered.Remove(enteredToken);
    interactableArea->OnAreaExited.Remove(exitedToken);
  }
  if (Tile* tile = _parentTile.Get()) tile->OnActivate.Remove(tileToken);
  // A token of 0 means not subscribed. It is still set here when the converter is destroyed with
  // the player inside the area.
  if (currencyToken != 0) _currencyManager->OnCurrencyChangedEvent.Remove(currencyToken);
  currencyToken = 0;
}

void ResourceConverter::OnRewardedAvailable(bool available) {
  if (rewardedButtonUI != nullptr) rewardedButtonUI->SetAvailable(available);
}

void ResourceConverter::OnTileActivation(bool isInitializing) {
  if (!valid) return;
  if (_dataManagerPendingAmountKey.empty()) {
    if (const Tile* tile = _parentTile.Get())
      _dataManagerPendingAmountKey = GameDataManager::GetZoneTag(*tile, 0) + PendingAmountKeySuffix;
  }
  KeyValueJsonStore* store = _gameDataManager != nullptr ? _gameDataManager->GetWorldData() : nullptr;
  if (store != nullptr && !_dataManagerPendingAmountKey.empty()) {
    const std::int32_t saved = store->GetIntOrDefault(_dataManagerPendingAmountKey, _pendingConversionAmount);
    // Output is paid for by whole batches: anything else in the store was never paid.
    const std::int32_t batch = conversion.output.amount;
    // Integer division cuts the amount to whole batches: with batches of 5, a stored 17 becomes 17
    // / 5 * 5 = 15, and -5 becomes 0. Validate() has already made sure that `batch` is above 0.
    const std::int32_t whole = saved > 0 ? saved / batch * batch : 0;
    if (whole != saved) {
      engine::Log::Warning("[ResourceConverter] '" + gameObject().name() + "': the stored pending amount " +
                           std::to_string(saved) + " is not whole batches of " + std::to_string(batch) +
                           "; " + std::to_string(whole) + " is kept.");
      _pendingConversionAmount = whole;
      StorePending();
    } else {
      _pendingConversionAmount = saved;
    }
  }
  // The input for these batches was spent when they were bought, so production resumes with no new
  // payment.
  if (_pendingConversionAmount > 0 && IsProducer()) StartProduction();
  // Opened last, so that a batch bought from now on adds to the loaded amount and is not
  // overwritten by it.
  if (interactableArea != nullptr) interactableArea->Activate(isInitializing);
}

void ResourceConverter::OnEnter() {
  if (!valid) return;
  playerInside = true;
  // The token keeps two entries in a row from subscribing twice.
  if (currencyToken == 0)
    currencyToken = _currencyManager->OnCurrencyChangedEvent.Add([this] { RefreshUI(); });
  // A value that no ordinary count matches, so RefreshUI() configures the buttons on each entry,
  // even if the balance is the same as on the last visit.
  _lastMultiplier = std::numeric_limits<int>::max();
  RefreshUI();
  if (singleConversionButtonUI != nullptr && singleConversionButtonUI->gameObject().activeInHierarchy())
    singleConversionButtonUI->Show();
  if (multipleConversionButtonUI != nullptr && multipleConversionButtonUI->gameObject().activeInHierarchy())
    multipleConversionButtonUI->Show();
  if (rewardedButtonUI != nullptr && rewardedButtonUI->gameObject().activeInHierarchy()) {
    rewardedButtonUI->SetAvailable(_gameAdsManager != nullptr && _gameAdsManager->IsRewardedVideoLoaded());
    rewardedButtonUI->Show();
  }
}

void ResourceConverter::OnExit() {
  playerInside = false;
  if (singleConversionButtonUI != nullptr && singleConversionButtonUI->gameObject().activeInHierarchy())
    singleConversionButtonUI->Hide();
  if (multipleConversionButtonUI != nullptr && multipleConversionButtonUI->gameObject().activeInHierarchy())
    multipleConversionButtonUI->Hide();
  if (rewardedButtonUI != nullptr && rewardedButtonUI->gameObject().activeInHierarchy())
    rewardedButtonUI->Hide();
  // Away from the converter the buttons are not kept up to date; the next OnEnter() catches up.
  if (currencyToken != 0) _currencyManager->OnCurrencyChangedEvent.Remove(currencyToken);
  currencyToken = 0;
}

void ResourceConverter::RefreshUI() {
  const CurrencySOImpl* input = conversion.input.currency;
  // The whole batches the balance can pay for: 37 with an input of 5 gives floor(7.4) = 7. `input`
  // needs no null check because OnEnter() calls and subscribes this only for a valid conversion.
  const int m = static_cast<int>(std::floor(input->Value() / static_cast<float>(conversion.input.amount)));
  if (m == _lastMultiplier) return;
  // The single button offers one batch up to a count of 99, and a tenth of the affordable batches
  // from 100 on: a count of 250 gives 25.
  if (singleConversionButtonUI != nullptr)
    singleConversionButtonUI->Configure(m >= 100 ? Multiply(conversion, m / 10) : conversion);
  if (multipleConversionButtonUI != nullptr) {
    // With fewer than two batches this button would only repeat the single one; from 2 on it
    // offers everything the balance can pay for.
    if (m < 2) {
      multipleConversionButtonUI->Enable(false);
    } else {
      multipleConversionButtonUI->Enable(true);
      multipleConversionButtonUI->Configure(Multiply(conversion, m));
    }
  }
  _lastMultiplier = m;
}

void ResourceConverter::Convert(const CurrencyConversion& batch) {
  if (!valid || batch.input.currency == nullptr || batch.input.amount <= 0) return;
  // Tested again at the click, since the button's offer was worked out from an earlier balance.
  if (batch.input.currency->Value() < static_cast<float>(batch.input.amount)) return;
  _hapticManager->Play(HapticType::LightImpact);
  ResourceAnimation* flight =
      resourceConverterVisual != nullptr ? resourceConverterVisual->ResourceAnimationInput() : nullptr;
  engine::Ref<ResourceConverter> self(this);
  // A copy, because the landing callback can run after the referenced `batch` is gone.
  const CurrencyAmount output = batch.output;

  if (batch.delayInSeconds > 0) {
    const std::int32_t pendingBefore = _pendingConversionAmount;
    // The output counts as pending from the click on, before the icons land, so a sequence that is
    // already running can take it in.
    _pendingConversionAmount += output.amount;
    StorePending();
    _currencyManager->SpendCurrency(*batch.input.currency, static_cast<float>(batch.input.amount));
    OnAnyConversion.Invoke(*this, batch);
    // The sequence that runs already takes the larger amount in its stride; one that ended while the icons
    // flew (its last batch done) must start again, or the new output would wait for the next start.
    auto landed = [self, pendingBefore] {
      ResourceConverter* converter = self.Get();
      if (converter == nullptr) return;
      // Take two quick clicks on an idle converter, landing in order: the first saw 0 pending and
      // starts the sequence; the second saw the first one's output pending, finds the sequence
      // running and leaves it alone, so the time already elapsed is kept.
      if (pendingBefore <= 0 || !converter->IsProducing()) converter->StartProduction();
    };
    if (flight != nullptr) {
      flight->PopParticles(batch.input.currency, FlightIcons(batch.input.amount), FlightSeconds,
                           ResourceAnimation::CharacterPivot(), landed);
    } else {
      landed();
    }
    return;
  }

  // Without a batch time the pending amount is not involved: the output travels in the callback
  // and is paid on landing.
  _currencyManager->SpendCurrency(*batch.input.currency, static_cast<float>(batch.input.amount));
  OnAnyConversion.Invoke(*this, batch);
  auto landed = [self, output] {
    if (ResourceConverter* converter = self.Get()) converter->GainOutput(output);
  };
  if (flight != nullptr) {
    flight->PopParticles(batch.input.currency, FlightIcons(batch.input.amount), FlightSeconds,
                         ResourceAnimation::CharacterPivot(), landed);
  } else {
    landed();
  }
}

void ResourceConverter::GainOutput(const CurrencyAmount& output) {
  if (output.currency == nullptr) return;
  _currencyManager->GainCurrency(*output.currency, static_cast<float>(output.amount), EEARNTYPE::NONE);
  ShowGainLabel(m_LabelRewardResource,
                resourceConverterVisual != nullptr ? resourceConverterVisual->GainResourceLabelTransform()
                                                   : &transform(),
                output.amount, output.currency);
}

void ResourceConverter::StorePending() {
  KeyValueJsonStore* store = _gameDataManager != nullptr ? _gameDataManager->GetWorldData() : nullptr;
  // The key is built by OnTileActivation(); until then nothing is stored.
  if (store == nullptr || _dataManagerPendingAmountKey.empty()) return;
  store->SetInt(_dataManagerPendingAmountKey, _pendingConversionAmount);
}

void ResourceConverter::StartProduction() {
  // One sequence at a time: two would both take batches from the same pending amount and pay out
  // too fast.
  productionSequence.Stop();
  if (_pendingConversionAmount <= 0 || !IsProducer()) return;
  productionSequence = StartSequence(Production(this));
}

// Makes one pass per frame until the pending amount is used up. That amount consists of whole
// batches, since the buttons offer multiples of the conversion and loading cuts off any rest, so
// the subtraction ends at exactly 0. `elapsed` is divided by the batch time, so this must not run
// with a time of 0.
engine::Sequence ResourceConverter::Production(ResourceConverter* self) {
  if (self->resourceConverterVisual != nullptr)
    self->resourceConverterVisual->SetWorking(true, IsConvertingParameterId);
  const float delay = self->conversion.delayInSeconds;
  const CurrencyAmount batch = self->conversion.output;
  float elapsed = 0;
  for (;;) {
    if (self->_pendingConversionAmount <= 0) {
      if (self->resourceConverterProgressUI != nullptr) self->resourceConverterProgressUI->Progress(0, 1);
      if (self->resourceConverterVisual != nullptr)
        self->resourceConverterVisual->SetWorking(false, IsConvertingParameterId);
      co_return;
    }
    if (self->resourceConverterProgressUI != nullptr)
      self->resourceConverterProgressUI->Progress(self->_pendingConversionAmount, elapsed / delay);
    if (elapsed >= delay) {
      // The surplus is carried over, so frame length does not stretch the batches: with 2 seconds
      // per batch, 2.1 leaves 0.1. A pass pays at most one batch; after a 5-second frame the next
      // ones follow in the coming frames.
      elapsed -= delay;
      // Taken off and stored before the gain, so whoever reacts to the gain finds the reduced
      // amount.
      self->_pendingConversionAmount -= batch.amount;
      self->StorePending();
      self->GainOutput(batch);
    }
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
}

void ResourceConverter::Reward(const CurrencyAmount& offered) {
  if (!valid || rewardRequestRunning || _gameAdsManager == nullptr) return;
  // One request at a time: the button answers again when this one is over.
  rewardRequestRunning = true;
  engine::Ref<ResourceConverter> self(this);
  const CurrencyAmount granted = offered;
  // The batch time picks the name: 0 seconds gives "exchanger", 2 seconds gives "converter".
  const std::string origin = conversion.delayInSeconds < 0.01f ? "exchanger" : "converter";
  // The running flag is set before this call, so an answer given within the call still clears it.
  _gameAdsManager->ShowRewarded(
      origin,
      [self](bool /*shown*/) {
        // Cleared whether or not the ad was shown, or one failed request would block all later
        // ones.
        if (ResourceConverter* converter = self.Get()) converter->rewardRequestRunning = false;
      },
      [self, granted] {
        ResourceConverter* converter = self.Get();
        if (converter == nullptr || granted.currency == nullptr) return;
        ResourceAnimation* flight = converter->resourceConverterVisual != nullptr
                                        ? converter->resourceConverterVisual->ResourceAnimationRewarded()
                                        : nullptr;
        // The reward bypasses the pending amount, so it need not be a whole number of batches, and
        // it is paid even if the player has left the area meanwhile.
        auto landed = [self, granted] {
          if (ResourceConverter* c = self.Get()) c->GainOutput(granted);
        };
        if (flight != nullptr) {
          flight->PopParticles(granted.currency, FlightIcons(granted.amount), FlightSeconds,
                               ResourceAnimation::CharacterPivot(), landed);
        } else {
          landed();
        }
      });
}

}  // namespace pellora
