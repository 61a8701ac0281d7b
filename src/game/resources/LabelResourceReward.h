// The floating "+amount" label of a gain (a hit, a converter or facility output, a goal reward): shows the
// amount with the currency's icon, plays its appearance animations and calls back once they have all
// finished. Taken from the pool and released by the caller in that callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"

namespace pellora {

class CurrencySOImpl;

class LabelResourceReward : public engine::Component {
 public:
  // Authored.
  engine::Text* text = nullptr;
  std::vector<FXAnim*> fxAnims;

  // Shows "+{amount}{curved icon}" and plays every animation; `callback` runs once, when the last ends
  // (at once without animations). Playing again drops the previous callback.
  void Play(int valueOnHit, CurrencySOImpl* currency, std::function<void()> callback);

 protected:
  void Awake() override;

 private:
  void OnAnimFinished(unsigned playId);

  std::function<void()> callback_;
  int remaining_ = 0;
  unsigned playId_ = 0;
  std::string line_;  // the label's text, its room kept
};

}  // namespace pellora
