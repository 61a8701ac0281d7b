#include "game/save/NumberAbbreviationExtensions.h"

#include <cmath>

#include <fmt/format.h>

namespace pellora {

namespace {

constexpr const char* kUnits[] = {"", "K", "M", "B", "T", "Q"};
constexpr int kMaxExponent = 5;

// The power of a thousand of the unit: the integer part of log1000(|value|), from 0 to 5. Counted by
// comparison rather than with a logarithm, which lands just under whole numbers (log1000(10^6) would
// give 1.9999 and show 1000.0K). Values under 1 use no unit, negative values the unit of their size.
int Exponent(double magnitude) {
  int e = 0;
  double next = 1000.0;
  while (e < kMaxExponent && magnitude >= next) {
    ++e;
    next *= 1000.0;
  }
  return e;
}

// value / 1000^e cut to one decimal. Multiplying before dividing keeps whole inputs exact
// (2300 * 10 / 1000 is 23, where 2300 / 1000 * 10 is 22.999...).
double ShownNumber(double value, int e) {
  return std::trunc(value * 10.0 / std::pow(1000.0, e)) / 10.0;
}

}  // namespace

std::string NumberAbbreviationExtensions::Abbreviate(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const int e = Exponent(std::fabs(value));
  const double shown = ShownNumber(value, e);
  if (e == 0) return fmt::format("{:.0f}", std::round(shown));  // halves away from zero
  return fmt::format("{:.1f}{}", shown, kUnits[e]);
}

double NumberAbbreviationExtensions::Truncate(double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  const int e = Exponent(std::fabs(value));
  return std::pow(1000.0, e) * ShownNumber(value, e);
}

std::int32_t NumberAbbreviationExtensions::Truncate(std::int32_t value) {
  return static_cast<std::int32_t>(Truncate(static_cast<double>(value)));
}

std::int64_t NumberAbbreviationExtensions::Truncate(std::int64_t value) {
  return static_cast<std::int64_t>(Truncate(static_cast<double>(value)));
}

}  // namespace pellora
