// What the analytics and ads kits need to know about the device: model, locale, screen shape and
// density, build kind and platform. DeviceManagerImpl answers on the phone (and on the desktop, which
// plays the Android build); tests may implement it with fixed answers.
#pragma once

#include <string>

namespace pellora {

enum class RuntimeType { Android = 0, Ios = 1, Editor = 2, NotSupported = 3 };
enum class DeviceTarget { Android = 0, Ios = 1, NotSupported = 2 };
enum class ScreenRatio { ratio_16_9 = 0, ratio_4_3 = 1, ratio_18_9 = 2 };
enum class ScreenQuality { Poor = 0, Average = 1, Good = 2 };

class DeviceManager {
 public:
  virtual ~DeviceManager() = default;

  // In the kit's historical order.
  virtual std::string GetDeviceType() = 0;
  virtual std::string GetDeviceCountryCode() = 0;
  virtual std::string GetLangCode() = 0;
  virtual std::string GetDeviceCountryName() = 0;
  virtual bool IsEditor() = 0;
  virtual ScreenRatio GetScreenRatio() = 0;
  virtual bool IsDevelopmentBuild() = 0;
  virtual RuntimeType GetRuntimeType() = 0;
  virtual DeviceTarget GetDeviceTarget() = 0;
  virtual std::string GetDeviceVersion() = 0;
  virtual ScreenQuality ReadScreenQuality() = 0;
};

}  // namespace pellora
