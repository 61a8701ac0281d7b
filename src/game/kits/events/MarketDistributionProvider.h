// The store the build is distributed through, and whether the device is in China (whose distribution
// uses other servers).
#pragma once

namespace pellora {

enum class StoreDistribution { Google = 0, Apple = 1 };
enum class CountryDistribution { WorldWide = 0, China = 1 };

class MarketDistributionProvider {
 public:
  virtual ~MarketDistributionProvider() = default;
  virtual StoreDistribution GetStoreDistribution() = 0;
  virtual CountryDistribution GetCountryDistribution() = 0;
};

}  // namespace pellora
