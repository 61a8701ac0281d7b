// The command line of the simulated ads network and of the reminders.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Options.h"

namespace pellora::app {

// The ranges and limits in this text repeat the bounds that ParseAdsOption passes to Number, so
// change them together.
const char* const kAdsUsage =
    "  --ads-fill R      share of ad loads the simulated network fills, 0 to 1 (default: the deployment\n"
    "                    settings' \"ads.network\")\n"
    "  --ads-latency S   every ad load takes S seconds (0 to 60)\n"
    "  --ads-display-failure R  share of ads that fail to display, 0 to 1\n"
    "  --ads-length S    every interstitial and rewarded ad lasts S seconds (0.5 to 600)\n"
    "  --ads-silent      the ads SDK never answers; --ads-twice: it answers everything twice\n"
    "  --unlock-ads      test hook: ads are enabled at launch, as the first train circuit enables them\n"
    "  --force-interstitial T  test hook: an interstitial shows at T simulated seconds, whatever the pacing\n"
    "  --opened-from-reminder ID  the game is opened by a tap on the reminder the platform numbered ID\n";

namespace {

// Reads the value after args[i] and leaves i on it; without a value, i stays on the option. Both
// bounds are inclusive. `range` is merely their wording for the message and is not compared with
// them. `out` is written on success alone.
bool Number(const std::vector<std::string>& args, std::size_t& i, double low, double high, const char* range,
            double& out, std::string& error) {
  const std::string& name = args[i];
  if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
    error = name + " needs a value";
    return false;
  }
  const std::string& text = args[++i];
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // nan compares false with both bounds, so isfinite has to refuse it.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < low || value > high) {
    error = name + " takes a number from " + range + ", not '" + text + "'";
    return false;
  }
  out = value;
  return true;
}

}  // namespace

// Takes one option per call. A flag leaves i where it is, while an option with a value leaves it
// on that value, so the caller advances by one either way.
bool ParseAdsOption(const std::vector<std::string>& args, std::size_t& i, Options& options, std::string& error) {
  const std::string& arg = args[i];
  double value = 0;
  if (arg == "--ads-fill" || arg == "--ads-display-failure") {
    if (!Number(args, i, 0, 1, "0 to 1", value, error)) return false;
    (arg == "--ads-fill" ? options.adsFill : options.adsDisplayFailure) = value;
  } else if (arg == "--ads-latency") {
    if (!Number(args, i, 0, 60, "0 to 60", value, error)) return false;
    options.adsLatency = value;
  } else if (arg == "--ads-length") {
    if (!Number(args, i, 0.5, 600, "0.5 to 600", value, error)) return false;
    options.adsLength = value;
  } else if (arg == "--force-interstitial") {
    if (!Number(args, i, 0, 1e7, "0 to 10000000", value, error)) return false;
    options.forceInterstitialAt = value;
  } else if (arg == "--ads-silent") {
    options.adsSilent = true;
  } else if (arg == "--ads-twice") {
    options.adsTwice = true;
  } else if (arg == "--unlock-ads") {
    options.unlockAds = true;
  } else if (arg == "--opened-from-reminder") {
    // The upper bound is the largest 32-bit int, which a double holds exactly, so the cast below
    // cannot overflow.
    if (!Number(args, i, 0, 2147483647.0, "0 to 2147483647", value, error)) return false;
    // 12.5 is refused, as its floor is 12, while "7.0" and "1e3" pass as 7 and 1000. By now
    // args[i] is the value, not the option's name.
    if (value != std::floor(value)) {
      error = "--opened-from-reminder takes the whole number of a reminder, not '" + args[i] + "'";
      return false;
    }
    options.openedFromReminder = static_cast<int>(value);
  } else {
    // `error` is left untouched, which tells ParseOptions that the word is unknown here.
    return false;
  }
  return true;
}

}  // namespace pellora::app
