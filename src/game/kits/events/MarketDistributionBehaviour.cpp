/*
 * Checks once, in Init, that the authored store fits the platform the device manager reports, and
 * keeps that manager to answer later country queries.
 */
#include "game/kits/events/MarketDistributionBehaviour.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/kits/base/Precondition.h"

namespace pellora {

bool MarketDistributionBehaviour::IsValid(RuntimeType runtimeType, StoreDistribution storeDistribution) {
  switch (runtimeType) {
    case RuntimeType::Android:
      return storeDistribution == StoreDistribution::Google;
    case RuntimeType::Ios:
      return storeDistribution == StoreDistribution::Apple;
    // The editor stands in for either platform, so both stores pass.
    case RuntimeType::Editor:
      return storeDistribution == StoreDistribution::Google || storeDistribution == StoreDistribution::Apple;
    case RuntimeType::NotSupported:
      return false;
  }
  return false;
}

// Must run before country queries can reflect the device. The pair is checked only here, so a
// later change of the public distribution field goes unchecked.
void MarketDistributionBehaviour::Init(DeviceManager* deviceManager) {
  Precondition::CheckNotNull(deviceManager);
  deviceManager_ = deviceManager;
  if (!IsValid(deviceManager_->GetRuntimeType(), distribution)) {
    engine::Log::Error(InvalidConfigurationMessage);
    engine::platform::Application::ReportFatalError(InvalidConfigurationMessage);
    throw std::logic_error(InvalidConfigurationMessage);
  }
}

CountryDistribution MarketDistributionBehaviour::GetCountryDistribution() {
  // Before Init there is no device to ask: the worldwide distribution.
  if (deviceManager_ == nullptr) return CountryDistribution::WorldWide;
  // The comparison is exact: only "CN" in capitals selects China, and an empty or different code
  // gives the worldwide distribution.
  return deviceManager_->GetDeviceCountryCode() == ChinaCountryCode ? CountryDistribution::China
                                                                    : CountryDistribution::WorldWide;
}

}  // namespace pellora
