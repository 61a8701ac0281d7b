/*
 * Turns the market provider's store into two key and value maps that carry the same value. The
 * provider is asked on every call and nothing is cached.
 */
#include "game/kits/events/StoreDistributionEventColumnAdditionalDataProvider.h"

#include <stdexcept>
#include <string>

#include "game/kits/base/Precondition.h"

namespace pellora {

StoreDistributionEventColumnAdditionalDataProvider::StoreDistributionEventColumnAdditionalDataProvider(
    MarketDistributionProvider* provider)
    : provider_(provider) {
  Precondition::CheckNotNull(provider);
}

std::vector<ConfigMap> StoreDistributionEventColumnAdditionalDataProvider::GetAppConfigs() {
  std::string value;
  switch (provider_->GetStoreDistribution()) {
    case StoreDistribution::Google:
      value = "google";
      break;
    case StoreDistribution::Apple:
      value = "apple";
      break;
    // Reached only by a value outside the two enumerators; throwing here means that no pair is
    // returned with an empty value.
    default:
      throw std::out_of_range("storeDistribution");
  }
  return {
      {{"key", "store_distribution"}, {"value", value}},
      {{"key", "mobile_services"}, {"value", value}},
  };
}

}  // namespace pellora
