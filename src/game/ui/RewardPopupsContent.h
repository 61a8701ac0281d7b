// Registers the returning player's reward popups (welcome back, offline earnings) with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/PopupOfflineEarningsView.h"

namespace pellora {

void RegisterRewardPopupsContent(engine::content::TypeRegistry& registry);

// {"rewardCard": {"object": ..}, "rewardImg": {"component": .., "type": "Image"}, "rewardAmountTxt": ..}
bool ReadValue(const engine::content::Json& j, PopupOfflineEarningsView::RewardCardInfo& out,
               engine::content::ReadContext& ctx);

}  // namespace pellora
