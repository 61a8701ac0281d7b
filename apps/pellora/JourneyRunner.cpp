// The journey's runs (Journey.h): each world is played by a run of this same program, started as a child
// process with --journey-leg, so that every world after the first begins from a real restart on the saves.
#include "Journey.h"

#ifndef __EMSCRIPTEN__

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "JourneyCheck.h"
#include "QuitSignal.h"

extern char** environ;

namespace pellora::app {

namespace {

// Each world gets this many simulated seconds unless --seconds says otherwise.
constexpr double kSecondsPerWorld = 3600;
// No journey has more legs than this; a run that keeps landing on worlds already played stops it sooner.
constexpr int kMostLegs = 16;

struct LegRun {
  int exitCode = -1;
  std::string out;
};

LegRun RunLeg(const std::vector<std::string>& args) {
  LegRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    std::cerr << "pellora: --journey cannot make a pipe: " << std::strerror(errno) << "\n";
    return run;
  }
  std::vector<std::string> argv{"pellora"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    std::cerr << "pellora: --journey cannot start a run: " << std::strerror(spawned) << "\n";
    return run;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return run;
}

// The summary is the run's last line.
nlohmann::ordered_json LastJsonLine(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  nlohmann::ordered_json last;
  while (std::getline(lines, line)) {
    auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    if (parsed.is_object()) last = std::move(parsed);
  }
  return last;
}

int Count(const nlohmann::ordered_json& summary, const char* key) {
  const auto it = summary.find(key);
  return it != summary.end() && it->is_number() ? it->get<int>() : 0;
}

// One world of the journey, from its run's summary.
nlohmann::ordered_json WorldLine(const nlohmann::ordered_json& summary) {
  const nlohmann::ordered_json& leg = summary["journeyLeg"];
  nlohmann::ordered_json line;
  line["world"] = leg["world"];
  line["simulatedSeconds"] = leg["secondsInWorld"];
  line["tilesTotal"] = leg["tilesTotal"];
  line["tilesUnlocked"] = leg["tilesUnlocked"];
  line["worldFinished"] = leg["worldFinished"];
  line["nextWorldEntered"] = leg["left"];
  line["conversions"] = Count(summary, "conversions");
  line["toolUpgrades"] = leg["toolUpgrades"];
  line["trainEarnings"] = summary.value("trainEarnings", 0.0);
  line["trainUpgradesBought"] = Count(summary, "trainUpgradesBought");
  line["bagsOpened"] = Count(summary, "bagsOpened");
  line["objectsDelivered"] = Count(summary, "objectsDelivered");
  line["ziplineRides"] = Count(summary, "ziplineRides");
  line["slingshotShots"] = Count(summary, "slingshotShots");
  line["travelsCompleted"] = Count(summary, "travelsCompleted");
  line["scenariosPlayed"] = Count(summary, "scenariosPlayed");
  int powerups = 0;
  if (const auto it = summary.find("powerupsTaken"); it != summary.end() && it->is_object()) {
    for (const auto& [kind, count] : it->items()) powerups += count.is_number() ? count.get<int>() : 0;
  }
  line["powerupsTaken"] = powerups;
  line["stuckSeconds"] = summary.value("stuckSeconds", 0.0);
  line["longestStuckSeconds"] = summary.value("longestStuckSeconds", 0.0);
  line["lowestCurrency"] = leg["lowestCurrency"];
  line["pricesOutOfReach"] = leg["pricesOutOfReach"];
  // What the player carries on into the next world (the last one: what is left at its end).
  if (const auto it = summary.find("currencies"); it != summary.end()) line["currencies"] = *it;
  if (leg.contains("pacing")) line["pacing"] = leg["pacing"];
  return line;
}

}  // namespace

int RunJourney(const Options& options, const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> legArgs;
  for (const std::string& arg : args) {
    if (arg != "--journey" && arg != "--journey-check") legArgs.push_back(arg);
  }
  legArgs.push_back("--journey-leg");
  legArgs.push_back("--json");
  if (!options.secondsGiven) {
    legArgs.push_back("--seconds");
    legArgs.push_back(std::to_string(static_cast<int>(kSecondsPerWorld)));
  }
  std::set<int> played;
  std::vector<nlohmann::ordered_json> lines;
  int worlds = 0;
  nlohmann::ordered_json last;
  for (int leg = 0; leg < kMostLegs && QuitSignal() == 0; ++leg) {
    LegRun run = RunLeg(legArgs);
    if (run.exitCode != 0) {
      std::cerr << "pellora: the journey's run " << leg + 1 << " ended with exit code " << run.exitCode << "\n";
      out << run.out;
      return run.exitCode < 0 ? 1 : run.exitCode;
    }
    nlohmann::ordered_json summary = LastJsonLine(run.out);
    if (!summary.contains("journeyLeg")) {
      std::cerr << "pellora: the journey's run " << leg + 1 << " printed no summary\n";
      return 1;
    }
    const nlohmann::ordered_json line = WorldLine(summary);
    lines.push_back(line);
    worlds = summary["journeyLeg"].value("worlds", 0);
    if (options.json) {
      out << line.dump() << '\n';
    } else {
      out << "World " << line["world"] << ": " << line["tilesUnlocked"] << " of " << line["tilesTotal"]
          << " tiles in " << line["simulatedSeconds"] << " simulated seconds"
          << (line["worldFinished"].get<bool>() ? ", finished" : ", not finished") << "\n";
    }
    last = std::move(summary);
    // A world chosen with --world starts the journey; the runs after it go on from the saves.
    for (auto it = legArgs.begin(); it != legArgs.end(); ++it) {
      if (*it == "--world" && it + 1 != legArgs.end()) {
        legArgs.erase(it, it + 2);
        break;
      }
    }
    const int world = line["world"].get<int>();
    // The journey goes on while a run leaves its world for one not played yet.
    if (!line["nextWorldEntered"].get<bool>() || !played.insert(world).second) break;
  }
  if (!last.is_null()) {
    last.erase("journeyLeg");
    if (options.json) {
      out << last.dump() << '\n';
    } else {
      out << "Journey ended in world " << last["world"] << " (data folder " << last["dataDir"].get<std::string>()
          << ")\n";
    }
  }
  if (const int signal = QuitSignal(); signal != 0) return 128 + signal;
  if (options.journeyCheck) {
    const std::vector<std::string> faults = CheckJourney(lines, worlds);
    for (const std::string& fault : faults) std::cerr << "pellora: journey check: " << fault << "\n";
    if (!faults.empty()) return 1;
    std::cerr << "pellora: journey check: " << worlds << " worlds played through, every feature used in each\n";
  }
  return 0;
}

}  // namespace pellora::app

#else

namespace pellora::app {

int RunJourney(const Options&, const std::vector<std::string>&, std::ostream&) { return 2; }

}  // namespace pellora::app

#endif
