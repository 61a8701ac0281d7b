// What a train circuit carries and pays: the currency, the amount per filled wagon and the duration of one
// stop at a hub (the whole stop, whatever the name says).
#pragma once

namespace pellora {

class CurrencySOImpl;

struct TrackTrainReward {
  CurrencySOImpl* m_Currency = nullptr;
  int m_BaseAmountPerCar = 1;
  float m_WaitInSecondsOnLoadPerCar = 2.0f;
};

}  // namespace pellora
