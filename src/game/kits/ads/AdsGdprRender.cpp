/*
 * Builds the consent dialog at the first request, with the links as set at that moment, and reuses
 * it for later ones.
 */
#include "game/kits/ads/AdsGdprRender.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/kits/ads/ZorvikConsentDialog.h"

namespace pellora {

void AdsGdprRender::DisplayGdpr(std::function<void(bool accepted)> completionCallback) {
  if (!dialog_) {
    dialog_ = &ZorvikConsentDialog::Create(runtime(), {m_NetworkSiteUrl, m_PartnersUrl, m_PrivacyPolicyUrl});
  }
  dialog_->Show(std::move(completionCallback));
}

// A dialog that was built but is hidden counts as none.
ZorvikConsentDialog* AdsGdprRender::OpenDialog() const {
  ZorvikConsentDialog* dialog = dialog_.Get();
  return dialog != nullptr && dialog->IsShown() ? dialog : nullptr;
}

}  // namespace pellora
