#include "game/ui/AdsContent.h"

#include "engine/content/FieldReaders.h"
#include "engine/content/FieldSet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/ui/RewardedButtonUI.h"
#include "game/world/WorldContent.h"

namespace pellora {

void RegisterAdsContent(engine::content::TypeRegistry& registry) {
  using engine::content::FieldSet;
  registry.RegisterComponent<RewardedButtonUI>("RewardedButtonUI", [](FieldSet<RewardedButtonUI>& f) {
    using R = RewardedButtonUI;
    f.Optional("labelAmount", &R::labelAmount)
        .Optional("fxAnimShow", &R::fxAnimShow)
        .Optional("fxAnimHide", &R::fxAnimHide)
        .Optional("canvas", &R::canvas)
        .Optional("button", &R::button)
        .Optional("enabledLook", &R::enabledLook)
        .Optional("disabledLook", &R::disabledLook)
        .Optional("reward", &R::reward);
  });
}

}  // namespace pellora
