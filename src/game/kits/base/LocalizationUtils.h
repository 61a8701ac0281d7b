// The device's language as the two-letter code the analytics and device facts carry ("fr", "en"...).
// The codes are the kits' own and are kept as the backend knows them (Hebrew "iw", Indonesian "in").
#pragma once

#include <string>
#include <string_view>

#include "game/kits/base/SystemLanguage.h"

namespace pellora {

class LocalizationUtils {
 public:
  // "en" for a language beyond the table.
  static std::string GetISOCodeForLanguage(SystemLanguage language);
  static std::string GetISOCodeFromSystemLanguage();

  // The desktop's language, from the POSIX locale (LC_ALL, LC_MESSAGES, then LANG).
  static SystemLanguage GetSystemLanguage();
  // "fr_FR.UTF-8" is French, "zh_TW" Chinese traditional, "C" or an unlisted language Unknown.
  static SystemLanguage LanguageFromLocaleName(std::string_view localeName);
};

}  // namespace pellora
