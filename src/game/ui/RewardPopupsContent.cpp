/*
 * Ties the authored JSON names of the two reward popups to their members. Each registration passes
 * a function that lists the fields, with the two buttons as Field and the rest as Optional.
 * ReadValue handles the nested RewardCardInfo objects, which have no component registration of
 * their own.
 */
#include "game/ui/RewardPopupsContent.h"

#include "engine/content/FieldSet.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/resources/ResourceAnimation.h"
#include "game/ui/PopupWelcomeBackView.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

// Returns false on the first problem, by which time `out` may be partly filled. An empty object
// succeeds and changes nothing.
bool ReadValue(const Json& j, PopupOfflineEarningsView::RewardCardInfo& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object (RewardCardInfo)");
  using engine::content::ReadValue;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Unknown keys are refused before anything is read, so a misspelling such as "rewardImage" is
    // reported instead of silently leaving the image unset. A new member needs its key both here
    // and in the reads below.
    if (it.key() != "rewardCard" && it.key() != "rewardImg" && it.key() != "rewardAmountTxt") {
      return ctx.Fail("RewardCardInfo has no field '" + it.key() + "'");
    }
  }
  // An absent key is no error and leaves the member as it was; a present but unreadable one stops
  // the reading.
  if (j.contains("rewardCard") && !ReadValue(j["rewardCard"], out.rewardCard, ctx)) return false;
  if (j.contains("rewardImg") && !ReadValue(j["rewardImg"], out.rewardImg, ctx)) return false;
  if (j.contains("rewardAmountTxt") && !ReadValue(j["rewardAmountTxt"], out.rewardAmountTxt, ctx)) return false;
  return true;
}

void RegisterRewardPopupsContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<PopupWelcomeBackView>("PopupWelcomeBackView", [](FieldSet<PopupWelcomeBackView>& f) {
    using V = PopupWelcomeBackView;
    // The strings are the keys used in authored content, so the spelling
    // "welcomBackCooldownInHour" must stay in step with it. The m_ members come from the View
    // base.
    f.Optional("m_Group", &V::m_Group)
        .Optional("m_FadeInDuration", &V::m_FadeInDuration)
        .Optional("m_FadeOutDuration", &V::m_FadeOutDuration)
        .Optional("powerupTypeText", &V::powerupTypeText)
        .Optional("powerupDurationText", &V::powerupDurationText)
        .Optional("multiplierText", &V::multiplierText)
        .Optional("powerupIcon", &V::powerupIcon)
        .Optional("halo", &V::halo)
        .Optional("powerupCard", &V::powerupCard)
        .Field("buttonGet", &V::buttonGet)
        .Field("buttonGetBoost", &V::buttonGetBoost)
        .Optional("buttonGetLabel", &V::buttonGetLabel)
        .Optional("powerupSprite", &V::powerupSprite)
        .Optional("powerupBaseDuration", &V::powerupBaseDuration)
        .Optional("boostDurationMultiplier", &V::boostDurationMultiplier)
        .Optional("welcomBackCooldownInHour", &V::welcomBackCooldownInHour);
  });
  registry.RegisterComponent<PopupOfflineEarningsView>(
      "PopupOfflineEarningsView", [](FieldSet<PopupOfflineEarningsView>& f) {
        using V = PopupOfflineEarningsView;
        // The same split as for the other popup: only the two buttons use Field.
        f.Optional("m_Group", &V::m_Group)
            .Optional("m_FadeInDuration", &V::m_FadeInDuration)
            .Optional("m_FadeOutDuration", &V::m_FadeOutDuration)
            .Optional("offlineEarningsCooldownInHour", &V::offlineEarningsCooldownInHour)
            .Optional("halo", &V::halo)
            .Optional("rewardCardInfos", &V::rewardCardInfos)
            .Field("buttonGet", &V::buttonGet)
            .Field("buttonGetBoost", &V::buttonGetBoost)
            .Optional("buttonGetLabel", &V::buttonGetLabel)
            .Optional("resourceAnimationRewarded", &V::resourceAnimationRewarded);
      });
}

}  // namespace pellora
