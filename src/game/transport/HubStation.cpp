/*
 * Turns a train's filled wagons into currency. OnEnter starts Unload, which works out the payout
 * once and sends the particles; each landing calls Land, which grants a share and adds it to
 * totalEarned. That total is shared by the landings of a stop and reset when the next unloading
 * starts. The last landing settles the remainder, empties the train and raises OnAnyPayout. The
 * station also keeps its upgrade zone hidden until the circuit is full.
 */
#include "game/transport/HubStation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/fx/BumpAnim.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/Train.h"
#include "game/transport/UpgradeStationZone.h"
#include "game/transport/Wagon.h"

namespace pellora {

void HubStation::Inject(const engine::di::Container& container) {
  currencyManager = container.TryResolve<CurrencyManager>();
}

void HubStation::Awake() {
  if (m_ZoneUpgrade != nullptr) m_ZoneUpgrade->SetActive(false);
}

bool HubStation::InvokeOperation(const std::string& name) {
  if (name == "ActivatePowerup") {
    ActivatePowerup();
  } else if (name == "DeactivatePowerup") {
    DeactivatePowerup();
  } else {
    return false;
  }
  return true;
}

void HubStation::OnEnter(Train& train) {
  OnAnyTrainArrived.Invoke(*this, train);
  StartSequence(Unload(this, engine::Ref<Train>(&train)));
}

void HubStation::OnFullUnlock(Circuit& circuit) {
  if (m_ZoneUpgrade == nullptr) return;
  // Any kind of circuit activates the zone, but only a CircuitTrain can set it up, since the
  // zone's Init takes one.
  auto* train = dynamic_cast<CircuitTrain*>(&circuit);
  m_ZoneUpgrade->SetActive(true);
  if (auto* zone = m_ZoneUpgrade->GetComponent<UpgradeStationZone>(); zone != nullptr && train != nullptr) {
    zone->Init(*train);
  }
}

engine::Sequence HubStation::Unload(HubStation* self, engine::Ref<Train> train) {
  constexpr float kFlightDuration = 0.5f;
  if (train.Get() == nullptr) co_return;
  self->totalEarned = 0;
  const TrackTrainReward reward = train->GetTrackReward();
  const int filled = train->FilledWagons;
  const int cars = train->CarsCount;
  const int base = reward.m_BaseAmountPerCar;
  // The particles are capped at 60 for the train, and eachValue below spreads the full reward over
  // that budget: 7 filled wagons of 7 at 10 each give a reward of 70, a budget of 60, 8 particles
  // per wagon and about 1.167 per particle.
  const int budget = std::min(filled * base, 60);
  const int perWagon = cars > 0 ? budget / cars : 0;
  if (perWagon <= 0 || filled <= 0) co_return;  // nothing flies; the train stays counted as filled
  const double between = std::max(0.0, static_cast<double>(train->GetLoadDuration() - kFlightDuration) / perWagon / filled);
  // Read once per stop, so a powerup that starts or ends during the unloading changes nothing
  // until the next one.
  const float multiplier = self->isPowerupActive ? self->powerupMulitplier : 1.0f;
  const float fullReward = static_cast<float>(filled * base);
  const float totalReward = std::nearbyint(multiplier * fullReward);  // ties to even
  const float eachValue = fullReward / static_cast<float>(budget);
  for (int i = 0; i < filled; ++i) {
    for (int j = perWagon - 1; j >= 0; --j) {
      Train* t = train.Get();
      if (t == nullptr) co_return;
      const bool isLast = j == 0 && i == filled - 1;
      Wagon* wagon = t->GetWagonByID(i);
      // The wagon's fill drops as the particle leaves, not as it lands: with 8 per wagon, from 7/8
      // down to 0.
      if (wagon != nullptr) wagon->UnFill(static_cast<float>(j) / static_cast<float>(perWagon));
      // A landing can come after the wait, so the station and the train are held as Ref and
      // checked again on arrival.
      engine::Ref<HubStation> station(self);
      const float value = eachValue * multiplier;
      auto land = [station, train, value, isLast, totalReward, fullReward] {
        if (HubStation* s = station.Get()) s->Land(train, value, isLast, totalReward, fullReward);
      };
      if (self->m_ResourceAnimation != nullptr && wagon != nullptr) {
        self->m_ResourceAnimation->PopParticles(reward.m_Currency, 1, kFlightDuration, &wagon->transform(), land);
      } else {
        land();
      }
      co_await engine::WaitRealtime(between);
    }
  }
}

void HubStation::Land(engine::Ref<Train> train, float value, bool isLast, float totalReward, float fullReward) {
  if (m_BumpAnim != nullptr) m_BumpAnim->Play();
  Train* t = train.Get();
  CurrencySOImpl* currency = t != nullptr ? t->GetTrackReward().m_Currency : nullptr;
  if (totalEarned < totalReward) {
    if (currencyManager != nullptr && currency != nullptr) currencyManager->GainCurrency(*currency, value, EEARNTYPE::TRAIN);
    totalEarned += value;
  }
  if (!isLast) return;
  // For 7 wagons at 10 without the powerup, 56 landings grant about 65.33, and the remainder of
  // about 4.67 is granted here.
  const float remainder = fullReward - totalEarned;
  if (t != nullptr) t->FilledWagons = 0;
  if (remainder > 0) {
    if (currencyManager != nullptr && currency != nullptr) currencyManager->GainCurrency(*currency, remainder, EEARNTYPE::TRAIN);
    totalEarned += remainder;
  }
  if (t != nullptr) OnAnyPayout.Invoke(*this, *t, totalEarned);
}

}  // namespace pellora
