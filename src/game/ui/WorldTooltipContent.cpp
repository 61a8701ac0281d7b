/*
 * Ties the authored field names of the tooltip and its hint to their members; the strings are the
 * keys used by the content, so renaming a member must leave them alone.
 */
#include "game/ui/WorldTooltipContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/ui/WorldTooltip.h"
#include "game/ui/WorldTooltipHint.h"
#include "game/unlock/InteractableArea.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterWorldTooltipContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<WorldTooltip>("WorldTooltip", [](FieldSet<WorldTooltip>& f) {
    f.Field("label", &WorldTooltip::label).Optional("fxAnims", &WorldTooltip::fxAnims);
  });
  registry.RegisterComponent<WorldTooltipHint>("WorldTooltipHint", [](FieldSet<WorldTooltipHint>& f) {
    // May be left out, as WorldTooltipHint::Awake then searches the object and its children. The
    // text has no such fallback.
    f.Optional("tooltip", &WorldTooltipHint::tooltip)
        .Field("m_Text", &WorldTooltipHint::m_Text)
        .Optional("m_Range", &WorldTooltipHint::m_Range)
        .Optional("m_Interval", &WorldTooltipHint::m_Interval)
        .Optional("m_WhileInactive", &WorldTooltipHint::m_WhileInactive)
        .Optional("m_WhileAreaActive", &WorldTooltipHint::m_WhileAreaActive);
  });
}

}  // namespace pellora
