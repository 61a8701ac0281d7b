/*
 * Judges a played journey by its world lines and collects each broken expectation as a sentence,
 * so an empty list means it passed. RunJourney builds the lines from the runs' summaries and calls
 * this after the last run, with the world count that run reported. Nothing stops at the first
 * fault: one bad world can add several sentences.
 */
#include "JourneyCheck.h"

namespace pellora::app {

namespace {

// The features every world puts to use, by their field in a world's line.
constexpr const char* kFeatures[] = {"conversions",      "toolUpgrades", "trainEarnings", "trainUpgradesBought",
                                     "bagsOpened",       "objectsDelivered", "ziplineRides", "slingshotShots",
                                     "powerupsTaken",    "travelsCompleted", "scenariosPlayed"};

// A missing or non-numeric field counts as 0, so the feature loop reports it as not used.
double Number(const nlohmann::ordered_json& line, const char* key) {
  const auto it = line.find(key);
  return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool Flag(const nlohmann::ordered_json& line, const char* key) {
  const auto it = line.find(key);
  return it != line.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::vector<std::string> CheckJourney(const std::vector<nlohmann::ordered_json>& lines, int worlds) {
  std::vector<std::string> faults;
  if (static_cast<int>(lines.size()) != worlds) {
    faults.push_back("the journey played " + std::to_string(lines.size()) + " of the " + std::to_string(worlds) +
                     " worlds");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::ordered_json& line = lines[i];
    const int world = line.value("world", -1);
    const std::string name = "world " + std::to_string(world);
    // World ids count from 0: a journey that began at world 2 gives "world 2 came 1. in the
    // journey".
    if (world != static_cast<int>(i)) faults.push_back(name + " came " + std::to_string(i + 1) + ". in the journey");
    if (!Flag(line, "worldFinished")) {
      faults.push_back(name + " was not finished: its end quest was not done (" +
                       std::to_string(line.value("tilesUnlocked", 0)) + " of " +
                       std::to_string(line.value("tilesTotal", 0)) + " tiles open)");
    }
    // Measured against the game's count, not the lines': if 2 of 3 worlds were played, the second
    // must still have been left.
    const bool last = static_cast<int>(i) + 1 == worlds;
    if (!last && !Flag(line, "nextWorldEntered")) faults.push_back(name + " was not left for the next world");
    for (const char* feature : kFeatures) {
      if (Number(line, feature) <= 0) faults.push_back(name + ": no " + feature);
    }
    if (Number(line, "longestStuckSeconds") >= kJourneyStuckLimit) {
      // The const operator[] needs the key to exist. It does here, as Number gives 0 without it,
      // below the limit.
      faults.push_back(name + ": the bot was stuck for " + line["longestStuckSeconds"].dump() + " s");
    }
    if (Number(line, "lowestCurrency") < 0) {
      faults.push_back(name + ": a currency went down to " + line["lowestCurrency"].dump());
    }
    if (const auto it = line.find("pricesOutOfReach"); it == line.end() || !it->is_array()) {
      faults.push_back(name + ": the prices in play were not checked");
    } else {
      for (const auto& price : *it) faults.push_back(name + ": a price nothing there earns, " + price.dump());
    }
  }
  return faults;
}

}  // namespace pellora::app
