/*
 * Copies two platform facts into a new manager owned by the caller, so each call yields an
 * independent object.
 */
#include "game/kits/events/DeviceModule.h"

#include "engine/platform/DeviceInfo.h"

namespace pellora {

std::unique_ptr<DeviceManagerImpl> DeviceModule::ProvideDeviceManager() {
  const engine::platform::DeviceFacts& facts = engine::platform::DeviceInfo::Facts();
  return std::make_unique<DeviceManagerImpl>(facts.model, facts.countryCode);
}

}  // namespace pellora
