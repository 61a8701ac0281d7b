/*
 * Answers questions about the device for the analytics and ads code. The model and country are
 * fixed at construction, while locale, screen, density and build kind are looked up again on each
 * call. Screen shape and quality pass through the static rules RatioOf and QualityOf, which depend
 * only on their arguments.
 */
#include "game/kits/events/DeviceManagerImpl.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/CountryNames.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Screen.h"
#include "game/kits/base/LocalizationUtils.h"

namespace pellora {

DeviceManagerImpl::DeviceManagerImpl(std::string deviceModel, std::string countryCode)
    : deviceModel_(std::move(deviceModel)), countryCode_(std::move(countryCode)) {
  // Upper case here serves both later uses: the suffix of the language code and the country name
  // lookup. The unsigned char parameter matters because std::toupper is undefined for negative
  // values.
  std::transform(countryCode_.begin(), countryCode_.end(), countryCode_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

std::string DeviceManagerImpl::GetDeviceType() {
  return deviceModel_;
}

std::string DeviceManagerImpl::GetDeviceCountryCode() {
  return countryCode_;
}

std::string DeviceManagerImpl::GetLangCode() {
  std::string code = LocalizationUtils::GetISOCodeForLanguage(
      LocalizationUtils::LanguageFromLocaleName(engine::platform::DeviceInfo::Facts().locale));
  if (!countryCode_.empty()) code += "-" + countryCode_;
  return code;
}

std::string DeviceManagerImpl::GetDeviceCountryName() {
  if (auto name = engine::platform::EnglishCountryName(countryCode_)) return std::string(*name);
  // Dereferenced without a check, so "US" must stay in the name table.
  return std::string(*engine::platform::EnglishCountryName("US"));
}

bool DeviceManagerImpl::IsEditor() {
  return false;
}

ScreenRatio DeviceManagerImpl::RatioOf(int width, int height) {
  const double larger = std::max(width, height);
  const double smaller = std::min(width, height);
  const double r = larger / smaller;
  // Dividing the larger side by the smaller makes orientation irrelevant: 1536x2048 gives 1.33
  // (4:3), 1920x1080 gives 1.78 (16:9), 1080x2340 gives 2.17 (18:9).
  if (r < 1.7) return ScreenRatio::ratio_4_3;
  if (r < 1.9) return ScreenRatio::ratio_16_9;
  return ScreenRatio::ratio_18_9;
}

ScreenQuality DeviceManagerImpl::QualityOf(float dpi) {
  // The bounds are exclusive: exactly 400 is Average and exactly 200 is Poor.
  if (dpi > 400) return ScreenQuality::Good;
  if (dpi > 200) return ScreenQuality::Average;
  return ScreenQuality::Poor;
}

ScreenRatio DeviceManagerImpl::GetScreenRatio() {
  return RatioOf(engine::Screen::width(), engine::Screen::height());
}

bool DeviceManagerImpl::IsDevelopmentBuild() {
  return engine::platform::Application::IsDevelopmentBuild();
}

RuntimeType DeviceManagerImpl::GetRuntimeType() {
  return RuntimeType::Android;
}

DeviceTarget DeviceManagerImpl::GetDeviceTarget() {
  return DeviceTarget::Android;
}

std::string DeviceManagerImpl::GetDeviceVersion() {
  const std::string& level = engine::platform::DeviceInfo::Facts().osApiLevel;
  // The empty test is needed because std::all_of is true on an empty range.
  const bool decimal =
      !level.empty() && std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; });
  return decimal ? level : "0";
}

ScreenQuality DeviceManagerImpl::ReadScreenQuality() {
  return QualityOf(engine::platform::DeviceInfo::Facts().screenDpi);
}

bool DeviceManagerImpl::IsLandscape() {
  // Without the casts, integer division would turn 1920/1080 into 1 and the test would fail.
  return static_cast<double>(engine::Screen::width()) / static_cast<double>(engine::Screen::height()) > 1;
}

}  // namespace pellora
