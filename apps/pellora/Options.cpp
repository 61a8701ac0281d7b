/*
 * Turns the program's arguments into an Options value in two separate steps. ParseOptions walks
 * the words once from left to right, hands those it does not know to ParseAdsOption, and then
 * tests the combinations, so the order of the arguments does not affect those tests.
 * CheckOptionFiles is the step that touches the disk and works on the Options already parsed. Both
 * report through the same kind of `error` string, which holds one message: the first problem found
 * ends the work.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "InputScript.h"

namespace pellora::app {

// One string literal, so the caller has nothing to free. The ads and reminder options have their
// own text in kAdsUsage. Several numbers here repeat values kept elsewhere and must change with
// them: 60 seconds in Options, 3600 per world in kSecondsPerWorld, the 60 s of kJourneyStuckLimit.
const char* Usage() {
  return "usage: pellora [--headless | --screenshot FILE] [--seconds N] [--data-dir DIR] [--content DIR]\n"
         "               [--world ID] [--unlock-tiles N] [--deployment FILE] [--collector URL] [--json]\n"
         "               [--autoplay [--seed N] [--autoplay-pace P] | --input FILE] [--journey [--pacing]]\n"
         "               [--trace FILE] [--quiet]\n"
         "  Plays in a window when there is a display (DISPLAY set): drag the mouse (the floating joystick)\n"
         "  or use the arrow keys to walk, Escape or closing the window quits (and saves). Without a\n"
         "  display it runs headless.\n"
         "  --headless        run without a window, as fast as possible, then print a summary\n"
         "  --screenshot FILE run N simulated seconds (default 10) at the fixed frame rate, save the last\n"
         "                    frame (1280x720) as a PNG and exit; starts a private X server (Xvfb) when\n"
         "                    there is no display\n"
         "  --seconds N       simulated seconds to run, above 0 (headless, default 60; --screenshot, default\n"
         "                    10); a game in a window runs until it is closed\n"
         "  --data-dir DIR    folder of the save files (default: the user's data folder)\n"
         "  --content DIR     folder of the game's content (default: the content/ folder of the source\n"
         "                    tree the program was built from)\n"
         "  --world ID        play world ID instead of the saved current world (it becomes the current one)\n"
         "  --unlock-tiles N  test hook: right after the world is laid out, open N locked tiles that border\n"
         "                    open ones, as paying their zones would (with the in-play effects): each time\n"
         "                    the first locked neighbour of the first open tile in map order; saved like "
         "any\n"
         "                    unlock\n"
         "  --deployment FILE endpoints and keys of the analytics backend (default: config/deployment.json\n"
         "                    of the content folder)\n"
         "  --collector URL   send every analytics request to this base URL (a local collector), e.g.\n"
         "                    http://127.0.0.1:8787\n"
         "  --autoplay        the bot plays: it harvests, pays the cheapest open zone, and so on\n"
         "  --autoplay-pace P fast (default: straight to the point) or human (slower turns, pauses to\n"
         "                    look, detours, a less than best choice now and then)\n"
         "  --journey         headless, the bot plays the whole journey from the current world to the\n"
         "                    last, restarting the game between worlds; prints one summary per world,\n"
         "                    then the usual one; --seconds caps each world (default 3600)\n"
         "  --journey-check   the journey, then exit 1 naming what failed unless every world was finished\n"
         "                    and left in turn with every feature used, the bot never stuck for 60 s, no\n"
         "                    currency below 0 and no price in play its world cannot earn\n"
         "  --pacing          with --journey: each world's line also gives \"pacing\", in minutes from\n"
         "                    its entry: each tenth of its tiles open, the first tile, the whole world\n"
         "                    and the longest wait between two new things (scripts/pacing)\n"
         "  --seed N          the bot's and the game's random choices (default 1)\n"
         "  --input FILE      play a recorded joystick script (JSON lines of t and touch down, move\n"
         "                    with x and y, up) instead of the bot\n"
         "  --trace FILE      write what happens as JSON lines with the simulated time\n"
         "  --away SECONDS    start as if the player had last played that long ago (the welcome-back\n"
         "                    and offline-earnings popups follow from it)\n"
         "  --json            print the summary as one JSON object (headless)\n"
         "  --quiet           only errors on the console\n";
}

// `error` must come in empty, since the unknown-argument branch reads it to tell two cases apart.
// A repeated option overwrites the earlier value, so the last one wins. --help does not end the
// parsing: a bad argument after it still fails.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Hands out the next word and moves i onto it, so the loop's own increment then reaches the
    // next option. With "--seconds 30 --json", i goes from 0 to 1 here and the loop continues at
    // 2. A single dash passes as a value, so "-5" gets through to the range check of the option,
    // which refuses it.
    auto value = [&](const char* name) -> const std::string* {
      // "--data-dir --quiet" is a missing value, not a folder named --quiet.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--seconds") {
      const std::string* v = value("--seconds");
      if (v == nullptr) return std::nullopt;
      char* end = nullptr;
      double seconds = std::strtod(v->c_str(), &end);
      // The first test catches text with no number at all, the second a tail as in "30s". strtod
      // also accepts "inf" and "nan", and nan would slip through both comparisons, hence isfinite.
      if (end == v->c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e7) {
        error = "--seconds takes a number of seconds above 0, up to 10000000, not '" + *v + "'";
        return std::nullopt;
      }
      options.seconds = seconds;
      // Tells an explicit --seconds 60 from the default of 60; RunJourney adds its own limit per
      // world when this is false.
      options.secondsGiven = true;
    } else if (arg == "--away") {
      const std::string* v = value("--away");
      if (v == nullptr) return std::nullopt;
      char* end = nullptr;
      const double away = std::strtod(v->c_str(), &end);
      // Unlike --seconds, 0 is allowed here. The upper bound of 3.2e8 seconds is about 3704 days,
      // a little over ten years.
      if (end == v->c_str() || *end != '\0' || !std::isfinite(away) || away < 0 || away > 3.2e8) {
        error = "--away takes a number of seconds from 0 up to ten years, not '" + *v + "'";
        return std::nullopt;
      }
      options.awaySeconds = away;
    } else if (arg == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (v == nullptr) return std::nullopt;
      // An empty word, as in --data-dir "", gets past the lambda. It is refused here because an
      // empty dataDir stands for "not given" in CheckOptionFiles.
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      options.dataDir = *v;
    } else if (arg == "--deployment" || arg == "--collector") {
      // `arg` is a reference to the element itself, so it still names the option after the lambda
      // has moved i to the value.
      const std::string* v = value(arg.c_str());
      if (v == nullptr) return std::nullopt;
      if (v->empty()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // Just the prefix is tested, in lower case; the rest of the URL is taken as it stands.
      // --deployment shares this branch but takes a file path, so it skips the test.
      if (arg == "--collector" && v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
        error = "--collector takes an http:// or https:// base URL, not '" + *v + "'";
        return std::nullopt;
      }
      (arg == "--deployment" ? options.deploymentFile : options.collector) = *v;
    } else if (arg == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (v == nullptr) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file";
        return std::nullopt;
      }
      options.screenshot = *v;
    } else if (arg == "--content") {
      const std::string* v = value("--content");
      if (v == nullptr) return std::nullopt;
      // Empty means the default folder in Options, so it cannot also be a folder someone asked
      // for.
      if (v->empty()) {
        error = "--content needs a folder";
        return std::nullopt;
      }
      options.contentDir = *v;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--autoplay-pace") {
      const std::string* v = value("--autoplay-pace");
      if (v == nullptr) return std::nullopt;
      if (*v != "fast" && *v != "human") {
        error = "--autoplay-pace takes fast or human, not '" + *v + "'";
        return std::nullopt;
      }
      options.autoplayPace = *v;
    } else if (arg == "--journey" || arg == "--journey-leg") {
      (arg == "--journey" ? options.journey : options.journeyLeg) = true;
    } else if (arg == "--pacing") {
      options.pacing = true;
    } else if (arg == "--journey-check") {
      // Implies --journey, so the check can be given by itself. RunJourney strips both words
      // before it starts the runs, which keeps a run from starting a journey of its own.
      options.journey = true;
      options.journeyCheck = true;
    } else if (arg == "--input" || arg == "--trace") {
      const std::string* v = value(arg.c_str());
      if (v == nullptr) return std::nullopt;
      if (v->empty()) {
        error = arg + " needs a file";
        return std::nullopt;
      }
      (arg == "--input" ? options.inputFile : options.traceFile) = *v;
    } else if (arg == "--world" || arg == "--unlock-tiles" || arg == "--seed") {
      const std::string* v = value(arg.c_str());
      if (v == nullptr) return std::nullopt;
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so a value left by an
      // earlier call would make a good number look bad.
      errno = 0;
      const long number = std::strtol(v->c_str(), &end, 10);
      // The cap of 1000000 also keeps the casts below lossless, to int as well as to 32 bits
      // unsigned.
      if (end == v->c_str() || *end != '\0' || errno != 0 || number < 0 || number > 1000000) {
        error = arg + " takes a whole number from 0 to 1000000, not '" + *v + "'";
        return std::nullopt;
      }
      if (arg == "--world") {
        options.world = static_cast<int>(number);
      } else if (arg == "--seed") {
        options.seed = static_cast<std::uint32_t>(number);
      } else {
        options.unlockTiles = static_cast<int>(number);
      }
    } else if (ParseAdsOption(args, i, options, error)) {
      // ParseAdsOption has left i on the last word of its option, so the loop's increment is all
      // that is needed.
      continue;
    } else {
      // A message already set means the ads parser knew the option but refused its value, and that
      // message is the more useful one. An empty one means nobody knew the word.
      if (error.empty()) error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  // Runs before the journey turns autoplay on below, so --journey with --input alone gets the
  // journey's own message instead of this one.
  if (options.autoplay && !options.inputFile.empty()) {
    error = "--autoplay and --input do not go together: the bot or the script steers";
    return std::nullopt;
  }
  // A single run accepts --pacing too, because RunJourney passes it on after replacing --journey
  // with --journey-leg.
  if (options.pacing && !options.journey && !options.journeyLeg) {
    error = "--pacing measures the journey: give it with --journey or --journey-check";
    return std::nullopt;
  }
  if (options.journey || options.journeyLeg) {
    // The journey is the bot's, played headless.
    if (!options.inputFile.empty() || !options.screenshot.empty()) {
      error = "--journey is played by the bot, headless: not with --input or --screenshot";
      return std::nullopt;
    }
    // Set after the screenshot test above; otherwise --journey with --screenshot would fail below
    // with a message about --headless, which the player never typed.
    options.headless = true;
    options.autoplay = true;
  }
  if (options.headless && !options.screenshot.empty()) {
    error = "--headless and --screenshot do not go together";
    return std::nullopt;
  }
  return options;
}

}  // namespace pellora::app

namespace pellora::app {

// Meant for Options that ParseOptions returned: an empty path is skipped as not given.
bool CheckOptionFiles(const Options& options, std::string& error) {
  namespace fs = std::filesystem;
  // Passing an error code selects the overloads that do not throw. The code itself is not read: a
  // path that cannot be examined simply answers false.
  std::error_code ec;
  // A folder that does not exist yet is accepted; what is refused is an existing path of another
  // kind.
  if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec)) {
    error = "--data-dir " + options.dataDir + " is a file, not a folder";
    return false;
  }
  // False for a missing path and for a folder alike, so exists is asked afterwards to choose the
  // wording.
  if (!options.deploymentFile.empty() && !fs::is_regular_file(options.deploymentFile, ec)) {
    error = "--deployment " + options.deploymentFile +
            (fs::exists(options.deploymentFile, ec) ? " is not a file" : ": no such file");
    return false;
  }
  if (!options.inputFile.empty()) {
    if (!fs::is_regular_file(options.inputFile, ec)) {
      error = "--input " + options.inputFile +
              (fs::exists(options.inputFile, ec) ? " is not a file" : ": no such file");
      return false;
    }
    std::string why;
    // Loads the script just to learn whether it is well formed and drops the result; `why` carries
    // the reason into the message.
    if (!InputScript::Load(options.inputFile, why)) {
      error = "--input " + why;
      return false;
    }
  }
  return true;
}

}  // namespace pellora::app
