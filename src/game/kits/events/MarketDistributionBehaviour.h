// Scene component that knows the store of distribution (authored) and refuses a build whose platform
// does not match it, so that an Android build never reports itself as an Apple one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/kits/events/DeviceManager.h"
#include "game/kits/events/MarketDistributionProvider.h"

namespace pellora {

class MarketDistributionBehaviour : public engine::Component, public MarketDistributionProvider {
 public:
  static constexpr const char* ChinaCountryCode = "CN";
  static constexpr const char* InvalidConfigurationMessage =
      "Impossible runTime type and storeDistribution. Please do not forget to set thedrop down in the "
      "ApplicationGraph > StoreDistributionBehaviour";

  explicit MarketDistributionBehaviour(StoreDistribution storeDistribution = StoreDistribution::Google)
      : distribution(storeDistribution) {}

  // Keeps the device manager; an invalid pair of runtime and store stops the application and throws
  // std::logic_error with InvalidConfigurationMessage.
  void Init(DeviceManager* deviceManager);

  StoreDistribution GetStoreDistribution() override { return distribution; }
  CountryDistribution GetCountryDistribution() override;

  static bool IsValid(RuntimeType runtimeType, StoreDistribution storeDistribution);

  StoreDistribution distribution;  // authored

 private:
  DeviceManager* deviceManager_ = nullptr;
};

}  // namespace pellora
