// The player's advertising consent: the status stored under "ads-kit.gdpr_status" (UNDEFINED when
// absent), whether consent applies to this player (known once the SDK has started), and the answer
// passed on to the mediation SDK. The dialog shows at loading only while the status is UNDEFINED.
#pragma once

#include "engine/platform/MediationSdk.h"
#include "game/kits/ads/AdsTypes.h"

namespace pellora {

class IAdsKitConsent {
 public:
  virtual ~IAdsKitConsent() = default;
  virtual bool ShouldDisplayConsent() const = 0;
  virtual GdprStatus GetGdprStatus() const = 0;
  virtual void GrantConsentGdpr() = 0;
  virtual void RevokeConsentGdpr() = 0;
  // Told by the SDK wrapper once the SDK has started.
  virtual void SetUserConcernedByGdpr(bool concerned) = 0;
};

class MaxConsent final : public IAdsKitConsent {
 public:
  static constexpr const char* kGdprStatusKey = "ads-kit.gdpr_status";

  // `sdk` receives the answers and must outlive the consent holder.
  explicit MaxConsent(engine::platform::MediationSdk& sdk);

  bool ShouldDisplayConsent() const override { return gdprStatus_ == GdprStatus::UNDEFINED; }
  GdprStatus GetGdprStatus() const override { return gdprStatus_; }
  void GrantConsentGdpr() override;
  void RevokeConsentGdpr() override;
  void SetUserConcernedByGdpr(bool concerned) override;
  bool IsUserConcernedByGdpr() const { return userConcernedByGdpr_; }

 private:
  void Store(GdprStatus status);

  engine::platform::MediationSdk& sdk_;
  GdprStatus gdprStatus_ = GdprStatus::UNDEFINED;
  bool userConcernedByGdpr_ = false;
};

}  // namespace pellora
