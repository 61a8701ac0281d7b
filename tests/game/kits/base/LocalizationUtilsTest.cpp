/*
 * Pins down two table-driven conversions: from an engine language to a short code, and from a
 * system locale name to an engine language.
 */
#include "game/kits/base/LocalizationUtils.h"

#include <gtest/gtest.h>

#include <utility>

namespace pellora {
namespace {

TEST(LocalizationUtils, IsoCodesFollowTheKitsTable) {
  // Hebrew and Indonesian use the older codes iw and in, both Chinese scripts share zh, and an
  // unknown or out-of-range value falls back to en.
  const std::pair<SystemLanguage, const char*> cases[] = {
      {SystemLanguage::Afrikaans, "af"},
      {SystemLanguage::Belarusian, "by"},
      {SystemLanguage::English, "en"},
      {SystemLanguage::French, "fr"},
      {SystemLanguage::Hebrew, "iw"},
      {SystemLanguage::Indonesian, "in"},
      {SystemLanguage::SerboCroatian, "sh"},
      {SystemLanguage::Vietnamese, "vi"},
      {SystemLanguage::ChineseSimplified, "zh"},
      {SystemLanguage::ChineseTraditional, "zh"},
      {SystemLanguage::Unknown, "en"},
      {static_cast<SystemLanguage>(99), "en"},
  };
  for (const auto& [language, code] : cases) {
    EXPECT_EQ(LocalizationUtils::GetISOCodeForLanguage(language), code) << static_cast<int>(language);
  }
}

TEST(LocalizationUtils, LocaleNamesMapToLanguages) {
  // Encoding and region are ignored where the language alone decides, while for Chinese the region
  // selects the script: TW gives Traditional, CN Simplified, and no region plain Chinese. Names
  // that match no language, the empty one included, give Unknown, not English.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"fr_FR.UTF-8", SystemLanguage::French},
      {"de", SystemLanguage::German},
      {"he_IL", SystemLanguage::Hebrew},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"C", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"kl_GL", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(LocalizationUtils::LanguageFromLocaleName(locale), language) << locale;
  }
}

}  // namespace
}  // namespace pellora
