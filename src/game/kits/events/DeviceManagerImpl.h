// The device facts of the Android build, which the desktop build plays too: model and locale country
// are given at construction (DeviceModule reads them), the rest is read from the platform when asked.
#pragma once

#include <string>

#include "game/kits/events/DeviceManager.h"

namespace pellora {

class DeviceManagerImpl : public DeviceManager {
 public:
  DeviceManagerImpl(std::string deviceModel, std::string countryCode);

  std::string GetDeviceType() override;
  // Upper case, e.g. "FR", or empty when the locale has no country.
  std::string GetDeviceCountryCode() override;
  // "fr-FR", or "fr" without a country.
  std::string GetLangCode() override;
  // The English name of the country, or of "US" when the code is not a region.
  std::string GetDeviceCountryName() override;
  bool IsEditor() override;
  ScreenRatio GetScreenRatio() override;
  bool IsDevelopmentBuild() override;
  RuntimeType GetRuntimeType() override;
  DeviceTarget GetDeviceTarget() override;
  // The platform's system level as decimal text; "0" when it cannot be read.
  std::string GetDeviceVersion() override;
  ScreenQuality ReadScreenQuality() override;

  bool IsLandscape();

  // The rules behind GetScreenRatio and ReadScreenQuality, on explicit values.
  static ScreenRatio RatioOf(int width, int height);
  static ScreenQuality QualityOf(float dpi);

 private:
  std::string deviceModel_;
  std::string countryCode_;
};

}  // namespace pellora
