/*
 * Turns the locale named in the environment into a SystemLanguage, and a SystemLanguage into a
 * short code, through two separate tables. kIsoCodes is read by position and must follow the
 * enumeration, while kLocaleLanguages is searched by key and may list several codes for one
 * language. The two are not inverses: "he" is read as Hebrew, which is written as "iw".
 */
#include "game/kits/base/LocalizationUtils.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace pellora {
namespace {

// In the order of SystemLanguage.
constexpr std::array<const char*, 42> kIsoCodes = {
    "af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "iw", "hu", "is", "in", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh",
};
// Ties the table length to Unknown, which must therefore be 42, one past the last entry. It
// catches an added or dropped entry but not two swapped ones.
static_assert(kIsoCodes.size() == static_cast<std::size_t>(SystemLanguage::Unknown));

// ISO 639 language subtags of the POSIX locale names.
constexpr std::pair<std::string_view, SystemLanguage> kLocaleLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and char may be signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string LocalizationUtils::GetISOCodeForLanguage(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // Unknown equals the table size, so it fails the bound and gives "en", as does a larger value.
  return index < kIsoCodes.size() ? kIsoCodes[index] : "en";
}

std::string LocalizationUtils::GetISOCodeFromSystemLanguage() {
  return GetISOCodeForLanguage(GetSystemLanguage());
}

SystemLanguage LocalizationUtils::GetSystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if its language is not
    // recognised: with LC_ALL set to "C", a French LANG is not consulted.
    if (value != nullptr && *value != '\0') return LanguageFromLocaleName(value);
  }
  return SystemLanguage::Unknown;
}

SystemLanguage LocalizationUtils::LanguageFromLocaleName(std::string_view localeName) {
  // language[_territory][.codeset][@modifier]
  const std::string name = Lower(localeName.substr(0, localeName.find_first_of(".@")));
  // Both separators are accepted, so "zh_TW.UTF-8", by now "zh_tw", and "zh-TW" each split into
  // "zh" and "tw". Without a separator the whole name is the language.
  const std::string language = name.substr(0, name.find_first_of("_-"));
  // The size test protects substr: for "fr" the start would be 3 in a string of length 2, which
  // throws std::out_of_range.
  const std::string rest = name.size() > language.size() ? name.substr(language.size() + 1) : std::string();
  if (language == "zh") {
    // Chinese is settled here because the part after the language picks the script; the table has
    // no "zh" entry.
    if (rest == "tw" || rest == "hk" || rest == "mo" || rest == "hant")
      return SystemLanguage::ChineseTraditional;
    if (rest == "cn" || rest == "sg" || rest == "hans") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  // The territory plays no part from here on, so "pt_BR" and "pt_PT" both give Portuguese.
  for (const auto& [code, value] : kLocaleLanguages) {
    if (code == language) return value;
  }
  return SystemLanguage::Unknown;
}

}  // namespace pellora
