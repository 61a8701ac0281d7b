/*
 * Keeps the player's consent status in step in three places: this object, the preferences and the
 * SDK. The constructor restores the stored status and passes on a granted or revoked answer; after
 * that, SetUserConcernedByGdpr must report the player as concerned before a grant or revocation is
 * accepted.
 */
#include "game/kits/ads/MaxConsent.h"

#include <string>

#include "engine/platform/Preferences.h"
#include "game/kits/ads/Debugger.h"

namespace pellora {
namespace {

GdprStatus ReadStored() {
  using engine::platform::Preferences;
  if (!Preferences::HasKey(MaxConsent::kGdprStatusKey)) return GdprStatus::UNDEFINED;
  const int stored = Preferences::GetInt(MaxConsent::kGdprStatusKey, -1);
  // The enum spans -2 to 1, so a stored 2 is logged and read as UNDEFINED instead of being cast to
  // a value without a name.
  if (stored < -2 || stored > 1) {
    Debugger::Error("The stored consent status " + std::to_string(stored) + " is unknown; asking again");
    return GdprStatus::UNDEFINED;
  }
  return static_cast<GdprStatus>(stored);
}

}  // namespace

MaxConsent::MaxConsent(engine::platform::MediationSdk& sdk) : sdk_(sdk), gdprStatus_(ReadStored()) {
  // The SDK starts each run without an answer: give it the one stored.
  if (gdprStatus_ == GdprStatus::GRANTED || gdprStatus_ == GdprStatus::REVOKED) {
    sdk_.SetHasUserConsent(gdprStatus_ == GdprStatus::GRANTED);
  }
}

void MaxConsent::Store(GdprStatus status) {
  gdprStatus_ = status;
  engine::platform::Preferences::SetInt(kGdprStatusKey, static_cast<int>(status));
  // Saved at once, so the answer does not depend on a later save.
  engine::platform::Preferences::Save();
}

void MaxConsent::SetUserConcernedByGdpr(bool concerned) {
  Debugger::Info(std::string("User is concerned by Gdpr : ") + (concerned ? "True" : "False"));
  userConcernedByGdpr_ = concerned;
  if (!concerned) {
    Store(GdprStatus::NOTCONCERNED);
  } else if (gdprStatus_ == GdprStatus::NOTCONCERNED || gdprStatus_ == GdprStatus::UNDEFINED) {
    // An answer already given is kept: a stored 1 stays GRANTED, while -2 becomes -1 so that the
    // player can be asked.
    Store(GdprStatus::UNDEFINED);
  }
}

void MaxConsent::GrantConsentGdpr() {
  if (!userConcernedByGdpr_) {
    Debugger::Info("Granting consent for a user that is not concerned by it");
    return;
  }
  Store(GdprStatus::GRANTED);
  sdk_.SetHasUserConsent(true);
  Debugger::Info("Granting Consent");
}

void MaxConsent::RevokeConsentGdpr() {
  if (!userConcernedByGdpr_) {
    Debugger::Info("Revoking consent for a user that is not concerned by it");
    return;
  }
  Store(GdprStatus::REVOKED);
  sdk_.SetHasUserConsent(false);
  Debugger::Info("Revoking Consent");
}

}  // namespace pellora
