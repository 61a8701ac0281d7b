/*
 * Ties the names used in content files to the members of the station popup's view and of its rows.
 * The strings are what content refers to: a member can be renamed freely, while a changed string
 * no longer matches content already written.
 */
#include "game/ui/StationPopupContent.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PerkUIElement.h"
#include "game/ui/PopupStationView.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterStationPopupContent(engine::content::TypeRegistry& registry) {
  // Every field here is Optional, so a row may be authored with only some of its parts.
  registry.RegisterComponent<PerkUIElement>("PerkUIElement", [](FieldSet<PerkUIElement>& f) {
    f.Optional("upgradeDescription", &PerkUIElement::upgradeDescription)
        .Optional("completionGauge", &PerkUIElement::completionGauge)
        .Optional("priceLabel", &PerkUIElement::priceLabel)
        .Optional("buyButton", &PerkUIElement::buyButton)
        .Optional("freeButton", &PerkUIElement::freeButton)
        .Optional("buyButtonText", &PerkUIElement::buyButtonText)
        .Optional("availableColor", &PerkUIElement::availableColor)
        .Optional("missingColor", &PerkUIElement::missingColor)
        .Optional("buyButtonEnabled", &PerkUIElement::buyButtonEnabled)
        .Optional("buyButtonDisabled", &PerkUIElement::buyButtonDisabled)
        .Optional("buttonAnimationDelay", &PerkUIElement::buttonAnimationDelay)
        .Optional("buyButtonAnimator", &PerkUIElement::buyButtonAnimator);
  });
  // The `m_` prefix belongs to the content name for the first three fields and must be kept there.
  // `completionGauge` is also a field of the row type; each registration binds its own class's
  // member.
  registry.RegisterComponent<PopupStationView>("PopupStationView", [](FieldSet<PopupStationView>& f) {
    f.Optional("m_FadeInDuration", &PopupStationView::m_FadeInDuration)
        .Optional("m_FadeOutDuration", &PopupStationView::m_FadeOutDuration)
        .Optional("m_Group", &PopupStationView::m_Group)
        .Optional("perkUIElements", &PopupStationView::perkUIElements)
        .Optional("completionGauge", &PopupStationView::completionGauge)
        .Optional("closeButton", &PopupStationView::closeButton)
        .Optional("animator", &PopupStationView::animator);
  });
}

}  // namespace pellora
