// The command line of the game program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellora::app {

struct Options {
  bool headless = false;
  bool json = false;
  bool quiet = false;
  double seconds = 60;
  bool secondsGiven = false;
  std::string dataDir;
  // The content folder; empty: the content folder of the source tree the program was built from.
  std::string contentDir;
  // Another world than the saved current one, loaded after the launch.
  std::optional<int> world;
  // The deployment settings (endpoints and keys); empty: config/deployment.json of the content folder.
  std::string deploymentFile;
  // Points every endpoint of the deployment settings at this base URL (a local collector).
  std::string collector;
  // Test hook: after the launch, open this many locked tiles next to open ones as play would.
  int unlockTiles = 0;
  // Run the simulated seconds in a window (a private X server without a display), save the last frame
  // as a PNG here and exit.
  std::string screenshot;
  // The bot plays (through the joystick calls), with its random choices drawn from `seed`.
  bool autoplay = false;
  std::uint32_t seed = 1;
  // How the bot plays: "fast" (the default, straight to the point) or "human" (HumanPace.h).
  std::string autoplayPace = "fast";
  // Headless: play the whole journey, one run per world with a restart between them (Journey.h);
  // journeyLeg is one of those runs, which ends when its world is left or finished.
  bool journey = false;
  bool journeyLeg = false;
  // --journey-check: the journey then fails (exit 1) unless every world was played through (JourneyCheck.h).
  bool journeyCheck = false;
  // --pacing: each world's line of the journey also says how the world paced itself (Pacing.h).
  bool pacing = false;
  // Start as if the last play was this many seconds ago (the reward popups' time stamps moved back).
  double awaySeconds = 0;
  // A recorded joystick script played instead of the bot, and the file of the trace.
  std::string inputFile;
  std::string traceFile;
  bool help = false;

  // The simulated ads network, over what the deployment settings say (OptionsAds.cpp).
  std::optional<double> adsFill;            // --ads-fill R
  std::optional<double> adsLatency;         // --ads-latency S: every load takes S seconds
  std::optional<double> adsDisplayFailure;  // --ads-display-failure R
  std::optional<double> adsLength;          // --ads-length S: every full-screen ad lasts S seconds
  bool adsSilent = false;                   // --ads-silent: the SDK never answers
  bool adsTwice = false;                    // --ads-twice: the SDK answers everything twice
  bool unlockAds = false;                   // --unlock-ads: test hook, ads enabled at launch
  std::optional<double> forceInterstitialAt;  // --force-interstitial T: test hook, one shows at T seconds
  // --opened-from-reminder ID: the launch happens as a tap on that reminder (the id the platform gave it).
  std::optional<int> openedFromReminder;
};

// The ads and reminder arguments at args[i]: true when it was one of them (i then points at its last
// word); false with `error` set when it was one but is malformed; false with `error` empty otherwise.
bool ParseAdsOption(const std::vector<std::string>& args, std::size_t& i, Options& options, std::string& error);
extern const char* const kAdsUsage;

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();
// What the files and folders named by the options must be: the data folder a folder (when it exists),
// the deployment file and the input script readable files, the script well formed. False with `error`.
bool CheckOptionFiles(const Options& options, std::string& error);

}  // namespace pellora::app
