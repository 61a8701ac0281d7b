// Facts about the device the game runs on: model, locale, operating-system level and screen density.
// The desktop reads them from the system (uname, the locale variables); tests replace them with SetFacts
// and put them back with ResetFacts. The screen's size is engine::Screen's.
#pragma once

#include <string>

namespace engine::platform {

struct DeviceFacts {
  std::string model;        // e.g. "Linux x86_64"
  std::string locale;       // the system locale's name, e.g. "fr_FR.UTF-8"; empty when unset
  std::string countryCode;  // the locale's region, upper case, e.g. "FR"; empty when it has none
  std::string osApiLevel;   // the system's level as decimal text (the kernel's major version here)
  float screenDpi = 96.0f;
};

class DeviceInfo {
 public:
  static const DeviceFacts& Facts();
  static void SetFacts(DeviceFacts facts);
  static void ResetFacts();
  static DeviceFacts DesktopFacts();

  // The region of a locale name: "fr_FR.UTF-8" -> "FR"; "fr", "C" and "POSIX" have none (empty).
  static std::string CountryOfLocale(const std::string& locale);
};

}  // namespace engine::platform
