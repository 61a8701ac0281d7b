// The English names of the world's regions by their two-letter ISO 3166-1 code, as the phone's locale
// service gives them ("FR" -> "France").
#pragma once

#include <optional>
#include <string_view>

namespace engine::platform {

// Nothing for a code that is not an assigned region (codes are upper case).
std::optional<std::string_view> EnglishCountryName(std::string_view code);

}  // namespace engine::platform
