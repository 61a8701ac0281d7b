// The journey's check (--journey-check): every world of the journey, from the first to the last, was
// played in order, finished (its end quest done) and left for the next one (the last one only finished),
// with every feature used at least once in it (a traveller's journey among them), the bot never stuck for a minute, no currency below zero and no price in
// play that nothing in its world earns.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellora::app {

// The bot stuck this long without progress fails the journey.
constexpr double kJourneyStuckLimit = 60.0;

// What is wrong with the journey's world lines, one sentence each; empty when nothing is. `worlds` is the
// number of worlds the game has.
std::vector<std::string> CheckJourney(const std::vector<nlohmann::ordered_json>& lines, int worlds);

}  // namespace pellora::app
