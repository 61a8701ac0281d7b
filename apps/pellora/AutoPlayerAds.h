// The bot's dealings with ads, as a new player would have them: it reads the consent dialog for a moment
// and agrees, closes an interstitial as soon as its close button appears, watches a rewarded ad to its
// end, and takes a rewarded offer when it is worth a short ad: a facility's rewarded button whose reward
// is at least a quarter of what it holds of that currency, or a loot bag it stands by; not more often
// than once in three minutes.
// Everything goes through the buttons on screen, as a finger would.
#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace pellora::app {

class AutoPlayerAds {
 public:
  static constexpr double kReadingSeconds = 1.5;
  // A player takes an offer now and then: the facilities show one on every visit, and with a minute's
  // spacing rewarded ads left no room for interstitials.
  static constexpr double kOfferSpacingSeconds = 180.0;

  // One frame, before the game's own frame; from the loading screen on.
  void Tick(engine::Runtime& runtime, double now);

  int consentAnswers() const { return consentAnswers_; }
  int offersTaken() const { return offersTaken_; }

 private:
  double consentSeenAt_ = -1;
  double lastOfferAt_ = -1e9;
  double nextOfferLook_ = 0;
  int consentAnswers_ = 0;
  int offersTaken_ = 0;
};

}  // namespace pellora::app
