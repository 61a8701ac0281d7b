// The consent renderer: shows the consent dialog (ZorvikConsentDialog) and passes the player's answer to
// the callback. A component of the application scope's object, so the dialog it builds survives the
// move from the loading scene to the game scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/kits/ads/IAdsGdprRender.h"

namespace pellora {

class ZorvikConsentDialog;

class AdsGdprRender final : public engine::Component, public IAdsGdprRender {
 public:
  // Authored: the three links of the dialog's text.
  std::string m_NetworkSiteUrl = "https://mediation.example.com";
  std::string m_PartnersUrl = "https://mediation.example.com/partners";
  std::string m_PrivacyPolicyUrl = "https://mediation.example.com/privacy";

  void DisplayGdpr(std::function<void(bool accepted)> completionCallback) override;

  // The dialog on screen, or none.
  ZorvikConsentDialog* OpenDialog() const;

 private:
  engine::Ref<ZorvikConsentDialog> dialog_;
};

}  // namespace pellora
