// Amounts for display: 1550 shows as 1.5K, 12345678 as 12.3M. Units K, M, B, T, Q; the number is cut
// (not rounded) to one decimal, except below a thousand, where it is shown as a whole number.
#pragma once

#include <cstdint>
#include <string>

namespace pellora {

class NumberAbbreviationExtensions {
 public:
  static std::string Abbreviate(double value);
  static std::string Abbreviate(float value) { return Abbreviate(static_cast<double>(value)); }
  static std::string Abbreviate(std::int32_t value) { return Abbreviate(static_cast<double>(value)); }
  static std::string Abbreviate(std::int64_t value) { return Abbreviate(static_cast<double>(value)); }

  // The value cut to the precision that Abbreviate shows (1555 gives 1500), in the input's type.
  static double Truncate(double value);
  static float Truncate(float value) { return static_cast<float>(Truncate(static_cast<double>(value))); }
  static std::int32_t Truncate(std::int32_t value);
  static std::int64_t Truncate(std::int64_t value);
};

}  // namespace pellora
