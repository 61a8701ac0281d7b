// The whole journey (--journey): the bot plays from the current world to the last one, one run of the
// game per world with a restart between them, as a player who closes the game after each world would.
// Each run (--journey-leg) is the headless runner with a JourneyLeg watching it: the run ends once its
// world is left for the next one (and the next one is laid out and saved) or, on the last world, once
// that world is finished (its end quest done, as the world-end reaction marks it) and its congratulations
// have been shown. The journey prints one line per world (its id, the simulated seconds spent in it, its
// tiles, whether it was finished and the features used in it, with --pacing how it paced itself), then
// the last run's summary.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Options.h"
#include "Pacing.h"

namespace pellora {
class CurrencySOImpl;
class Map;
}  // namespace pellora

namespace pellora::app {

class GameSession;

class JourneyLeg {
 public:
  // With `pacing`, the leg also keeps the world's pacing (Pacing.h) for its summary.
  explicit JourneyLeg(bool pacing = false);
  ~JourneyLeg();
  JourneyLeg(const JourneyLeg&) = delete;
  JourneyLeg& operator=(const JourneyLeg&) = delete;

  // After each frame: true once the leg is over.
  bool Frame(GameSession& session, double now);
  // The leg's own fields of the run's summary: the world played, its tiles when it was left, whether it
  // was finished (its end-of-world reaction ran), the tool upgrades made in it, the lowest amount any
  // currency reached, and the prices seen in play that nothing in the world earns.
  void AddSummary(nlohmann::ordered_json& summary) const;

 private:
  void CollectSources(Map& map);
  void CheckPrices(Map& map, double now);

  int world_ = -1;
  int worlds_ = 0;  // in the game
  bool left_ = false;
  bool finished_ = false;  // the world's end quest done (in play or restored)
  double finishedAt_ = -1;
  int framesInNext_ = 0;
  double leftAt_ = 0;
  double lastFrame_ = 0;
  int tilesTotal_ = 0;
  int tilesUnlocked_ = 0;
  int toolAtStart_ = -1;
  int toolLevel_ = -1;
  double lowestCurrency_ = 0;
  std::string lowestCurrencyName_;
  const Map* sourcesOf_ = nullptr;
  std::set<const CurrencySOImpl*> sources_;  // what the world earns: harvests, converters, trains
  std::set<std::string> outOfReach_;         // "tile: Currency" of zones asking for what it does not earn
  double nextPriceCheck_ = 0;
  std::unique_ptr<PacingLog> pacing_;
  std::unique_ptr<PacingWatch> pacingWatch_;
};

// Plays the journey; `args` are the program's arguments (each world's run gets them, --journey-leg for
// --journey). The exit code of the program.
int RunJourney(const Options& options, const std::vector<std::string>& args, std::ostream& out);

}  // namespace pellora::app
