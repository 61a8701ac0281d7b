// A building on a tile that turns one currency into another (a sawmill: wood into planks). Standing in
// its interactable area shows its buttons: convert once, convert everything the player can pay, and a
// rewarded ad for a fixed bonus. An exchanger (no delay) pays the output when the input has flown in; a
// producer takes the input at once and makes the output batch by batch, one every `delayInSeconds`,
// with a gauge counting down. The output still to produce is kept in the world's store and resumes when
// the tile opens again after a restart (the batch in progress starts over).
//
// Faults in the authored conversion (no currency, an amount of 0 or less, the same currency in and out)
// switch the converter off with an error line; a negative delay counts as none; a stored pending amount
// below 0 or between two batches is cut to the last whole batch.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/save/CurrencyConversion.h"

namespace engine {
class ObjectTemplate;
}

namespace pellora {

class CurrencyManager;
class GameDataManager;
class IGameAdsManager;
class IHapticManager;
class InteractableArea;
class ResourceConverterButtonUI;
class ResourceConverterProgressUI;
class ResourceConverterVisual;
class RewardedButtonUI;
class Tile;

class ResourceConverter : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr const char* PendingAmountKeySuffix = "_ResourceConverter_PendingAmount";
  static constexpr int IsConvertingParameterId = engine::Animator::StringToHash("IsConverting");
  static constexpr int MaxFlightIcons = 30;
  static constexpr float FlightSeconds = 1.0f;

  // Authored.
  CurrencyConversion conversion;
  CurrencyAmount reward;
  InteractableArea* interactableArea = nullptr;
  ResourceConverterButtonUI* singleConversionButtonUI = nullptr;
  ResourceConverterButtonUI* multipleConversionButtonUI = nullptr;
  RewardedButtonUI* rewardedButtonUI = nullptr;
  ResourceConverterProgressUI* resourceConverterProgressUI = nullptr;
  ResourceConverterVisual* resourceConverterVisual = nullptr;
  const engine::ObjectTemplate* m_LabelRewardResource = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  // A conversion button was pressed with the conversion it shows.
  void Convert(const CurrencyConversion& conversion);
  // The ad button was pressed.
  void Reward(const CurrencyAmount& reward);
  void OnEnter();
  void OnExit();
  void OnTileActivation(bool isInitializing);

  // The batch taken `multiplier` times: amounts and delay multiplied.
  static CurrencyConversion Multiply(const CurrencyConversion& conversion, int multiplier);

  // Read-only views for the bot, the traces and tests.
  bool IsValid() const { return valid; }
  bool IsProducer() const { return conversion.DelayInSeconds() > 0; }
  bool IsProducing() const { return productionSequence.IsRunning(); }
  bool IsPlayerInside() const { return playerInside; }
  bool IsRewardRequestRunning() const { return rewardRequestRunning; }
  std::int32_t PendingConversionAmount() const { return _pendingConversionAmount; }
  const std::string& PendingAmountKey() const { return _dataManagerPendingAmountKey; }
  InteractableArea* Area() const { return interactableArea; }
  Tile* ParentTile() const { return _parentTile.Get(); }

  // Every conversion paid in play (not the rewarded bonus): the traces and the bot's summary count them.
  static inline engine::Event<ResourceConverter&, const CurrencyConversion&> OnAnyConversion;

 private:
  static engine::Sequence Production(ResourceConverter* self);

  void RefreshUI();
  void StartProduction();
  void StorePending();
  void GainOutput(const CurrencyAmount& output);
  void OnRewardedAvailable(bool available);
  bool Validate();

  IGameAdsManager* _gameAdsManager = nullptr;
  IHapticManager* _hapticManager = nullptr;
  GameDataManager* _gameDataManager = nullptr;
  CurrencyManager* _currencyManager = nullptr;

  engine::Ref<Tile> _parentTile;
  int _lastMultiplier = std::numeric_limits<int>::max();
  std::int32_t _pendingConversionAmount = 0;
  engine::SequenceHandle productionSequence;
  std::string _dataManagerPendingAmountKey;
  bool valid = true;
  bool playerInside = false;
  bool rewardRequestRunning = false;

  engine::EventToken singleClickToken = 0;
  engine::EventToken multipleClickToken = 0;
  engine::EventToken rewardClickToken = 0;
  engine::EventToken rewardedAvailableToken = 0;
  engine::EventToken enteredToken = 0;
  engine::EventToken exitedToken = 0;
  engine::EventToken tileToken = 0;
  engine::EventToken currencyToken = 0;
};

}  // namespace pellora
