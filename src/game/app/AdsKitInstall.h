// The ads kit as the game builds it from its deployment settings: the simulated mediation network of
// the runtime configured, the publisher setting (SDK key, installation id, "pellora"), the three
// placements "banner", "interstitial" and "rewarded" with their ad unit ids, the kit's events sent
// through the event kit, and a rewarded time-out of one second.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "game/app/DeploymentSettings.h"
#include "game/kits/ads/AdsModule.h"
#include "game/kits/events/IEventSender.h"

namespace pellora {

inline constexpr const char* kAdsAppId = "pellora";
inline constexpr float kTimeoutRewarded = 1.0f;

std::vector<AdPlacementSetting> GamePlacements(const DeploymentSettings& deployment);

// A malformed SDK key or a missing installation id is logged and gives a kit that never starts (the
// launch goes on without ads).
AdsModule::Kit CreateAdsKit(engine::Runtime& runtime, const DeploymentSettings& deployment,
                            DeviceManager& deviceManager, IEventSender& eventSender, const std::string& installationId,
                            IAdsStrategy& adsStrategy, IAdsGdprRender& adsGdprRender);

}  // namespace pellora
