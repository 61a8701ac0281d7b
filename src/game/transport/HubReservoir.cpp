/*
 * Fills a train when it enters. OnEnter starts the Load sequence, which marks the wagons as
 * filled, raises OnAnyTrainFilled and then sends particles one at a time, wagon after wagon, with
 * a wait between them. Each landing updates that wagon's shown fill; without a ResourceAnimation
 * the update is immediate.
 */
#include "game/transport/HubReservoir.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/resources/ResourceAnimation.h"
#include "game/transport/Train.h"
#include "game/transport/Wagon.h"

namespace pellora {

void HubReservoir::OnEnter(Train& train) { StartSequence(Load(this, engine::Ref<Train>(&train))); }

engine::Sequence HubReservoir::Load(HubReservoir* self, engine::Ref<Train> train) {
  constexpr float kFlightDuration = 0.5f;
  if (train.Get() == nullptr) co_return;
  const TrackTrainReward reward = train->GetTrackReward();
  const int count = train->CarsCount;
  train->FilledWagons = count;  // full at once; the particles are only the picture of it
  OnAnyTrainFilled.Invoke(*self, *train);
  if (count <= 0) co_return;
  // The cap of 60 covers the whole train: 5 wagons at 20 each give 100, cut to 60, so 12 particles
  // per wagon.
  const int perWagon = std::min(count * reward.m_BaseAmountPerCar, 60) / count;
  if (perWagon <= 0) co_return;
  // The flight time is taken off to leave room for the last landing: with a load time of 6.5
  // seconds and 60 particles, the gap is 0.1 seconds.
  const double between = std::max(0.0, static_cast<double>(train->GetLoadDuration() - kFlightDuration) / perWagon / count);
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < perWagon; ++j) {
      // The train may be gone after a wait, so it is looked up again before each particle.
      Train* t = train.Get();
      if (t == nullptr) co_return;
      Wagon* wagon = t->GetWagonByID(i);
      const float fraction = static_cast<float>(j) / static_cast<float>(perWagon);
      engine::Ref<Wagon> target(wagon);
      auto land = [target, fraction] {
        if (Wagon* w = target.Get()) w->Fill(fraction);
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

}  // namespace pellora
