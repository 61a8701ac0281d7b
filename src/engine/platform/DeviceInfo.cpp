/*
 * Keeps one set of device facts for the whole process, read from the system on first use and held
 * until replaced or reset. Facts fills the shared optional through DesktopFacts, SetFacts
 * overwrites it, and ResetFacts empties it so that the next Facts reads the system again.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine::platform {
namespace {

std::optional<DeviceFacts>& Current() {
  static std::optional<DeviceFacts> facts;
  return facts;
}

bool IsAlpha(char c) {
  // isalpha is undefined for a negative char, hence the cast.
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The locale the user's messages are shown in, by the usual precedence of the variables.
std::string SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to an empty text counts as unset, and the next one is tried.
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

std::string DeviceInfo::CountryOfLocale(const std::string& locale) {
  std::size_t i = 0;
  while (i < locale.size() && IsAlpha(locale[i])) ++i;
  // A language code has two or three letters; "C" and "POSIX" are not languages.
  if (i < 2 || i > 3 || i >= locale.size() || (locale[i] != '_' && locale[i] != '-')) return {};
  std::string region;
  for (++i; i < locale.size() && IsAlpha(locale[i]); ++i) {
    region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
  }
  // "zh_Hans_CN" gives no country: the scan stops at the second underscore with "HANS", four
  // letters.
  return region.size() == 2 ? region : std::string();
}

DeviceFacts DeviceInfo::DesktopFacts() {
  DeviceFacts facts;
  utsname names{};
  if (::uname(&names) == 0) {
    facts.model = std::string(names.sysname) + " " + names.machine;
    // A release such as "6.8.0-45" gives level "6".
    std::string release = names.release;
    std::size_t digits = 0;
    while (digits < release.size() && std::isdigit(static_cast<unsigned char>(release[digits])) != 0)
      ++digits;
    facts.osApiLevel = digits > 0 ? release.substr(0, digits) : "0";
  } else {
    facts.model = "Desktop";
    facts.osApiLevel = "0";
  }
  facts.locale = SystemLocale();
  facts.countryCode = CountryOfLocale(facts.locale);
  facts.screenDpi = 96.0f;
  return facts;
}

const DeviceFacts& DeviceInfo::Facts() {
  std::optional<DeviceFacts>& facts = Current();
  if (!facts) facts = DesktopFacts();
  return *facts;
}

void DeviceInfo::SetFacts(DeviceFacts facts) {
  Current() = std::move(facts);
}

void DeviceInfo::ResetFacts() {
  // This ends the life of the object Facts returned, so a reference kept from before must not be
  // used.
  Current().reset();
}

}  // namespace engine::platform
