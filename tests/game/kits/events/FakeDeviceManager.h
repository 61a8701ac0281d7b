// A device with fixed answers for the analytics tests: an Android phone of a development build unless a
// test changes the fields.
#pragma once

#include <string>

#include "game/kits/events/DeviceManager.h"

namespace testing_support {

// Answers the device questions of the analytics code without a real device. Most overrides return
// a public field read at the time of the call, so a test may change a field before or after
// handing the object over. Runtime type and device target are separate fields; a test that moves
// to another platform has to set both.
class FakeDeviceManager : public pellora::DeviceManager {
 public:
  std::string deviceType = "Pixel Test";
  std::string countryCode = "FR";
  std::string langCode = "fr-FR";
  bool editor = false;
  bool developmentBuild = true;
  pellora::RuntimeType runtimeType = pellora::RuntimeType::Android;
  pellora::DeviceTarget deviceTarget = pellora::DeviceTarget::Android;
  std::string deviceVersion = "33";

  std::string GetDeviceType() override { return deviceType; }
  std::string GetDeviceCountryCode() override { return countryCode; }
  std::string GetLangCode() override { return langCode; }
  // Fixed, like the screen ratio and quality below: changing countryCode does not change the name
  // returned here.
  std::string GetDeviceCountryName() override { return "France"; }
  bool IsEditor() override { return editor; }
  pellora::ScreenRatio GetScreenRatio() override { return pellora::ScreenRatio::ratio_16_9; }
  bool IsDevelopmentBuild() override { return developmentBuild; }
  pellora::RuntimeType GetRuntimeType() override { return runtimeType; }
  pellora::DeviceTarget GetDeviceTarget() override { return deviceTarget; }
  std::string GetDeviceVersion() override { return deviceVersion; }
  pellora::ScreenQuality ReadScreenQuality() override { return pellora::ScreenQuality::Good; }
};

}  // namespace testing_support
