// Builds the device manager from the platform's facts (model, locale country).
#pragma once

#include <memory>

#include "game/kits/events/DeviceManagerImpl.h"

namespace pellora {

class DeviceModule {
 public:
  std::unique_ptr<DeviceManagerImpl> ProvideDeviceManager();
};

}  // namespace pellora
