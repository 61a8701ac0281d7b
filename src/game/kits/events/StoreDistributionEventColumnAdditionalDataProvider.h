// Tells the collector which store and which mobile services the build uses, as two configuration pairs
// ("store_distribution", "mobile_services"), both "google" or "apple".
#pragma once

#include <vector>

#include "game/kits/events/EventColumnAdditionalDataProvider.h"
#include "game/kits/events/MarketDistributionProvider.h"

namespace pellora {

class StoreDistributionEventColumnAdditionalDataProvider : public EventColumnAdditionalDataProvider {
 public:
  // The provider must not be null and must outlive this one.
  explicit StoreDistributionEventColumnAdditionalDataProvider(MarketDistributionProvider* provider);

  // std::out_of_range for a distribution other than Google or Apple.
  std::vector<ConfigMap> GetAppConfigs() override;

 private:
  MarketDistributionProvider* provider_;
};

}  // namespace pellora
