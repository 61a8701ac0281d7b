// The quest statements of a world description: goals placed on tiles (fell a tree, deliver resources,
// carry a crate to its plinth, visit a place), quests made of others, their rewards, and the quest whose
// completion ends the world, and journeys of the world's travellers. Each quest stands on the top tile of its cell with a marker showing its
// progress; the checks name the statement's line when a quest's target is missing or its tile never opens.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldgen {

struct QuestCost {
  std::string currency;
  int amount = 0;
};

struct Quest {
  enum class Kind { Fell, Deliver, Carry, Visit, All, Travel };
  Kind kind = Kind::Visit;
  std::string name;
  int line = 0;
  std::pair<int, int> cell{0, 0};
  int corner = 0;
  std::string templateName;          // fell: the resource to fell
  std::vector<QuestCost> costs;       // deliver: what the zone asks for
  int carry = 0;                      // carry: the carry statement's number, from 1
  std::vector<std::string> parts;     // all: the quests it waits for
  std::string traveller;              // travel: the traveller whose journey's end it waits for
  std::vector<QuestCost> rewards;     // the reward statement
  int rewardLine = 0;
  bool endsWorld = false;             // the end-world statement
  bool hasSelector = false;           // end-world names the WorldSelectorEnd it shows
  std::pair<int, int> selectorCell{0, 0};
  std::string celebrate;              // end-world celebrate=TEMPLATE: the burst its reaction asks for
  int endLine = 0;
};

struct QuestStatements {
  std::vector<Quest> quests;
};

// Reads `words` when they are a quest statement ("quest", "reward", "end-world"): true when taken (with
// `error` set when faulty), false for another statement.
bool ParseQuestStatement(const std::vector<std::string>& words, int line, QuestStatements& statements,
                         std::string& error);

// A traveller as the travel quests see it: where it stands, where its journey ends, whether anything
// sets it going.
struct QuestTraveller {
  std::pair<int, int> cell{0, 0};
  std::pair<int, int> home{0, 0};
  bool setsOff = false;
};

// What the checks need of the rest of the world.
struct QuestWorld {
  std::function<bool(std::pair<int, int>)> cellKnown;
  std::set<std::pair<int, int>> opens;                    // the cells that open, from the spawn
  std::vector<std::pair<int, int>> carryTargets;          // the plinth's cell of each carry statement
  std::map<std::pair<int, int>, std::vector<std::string>> placements;  // cell -> templates placed there
  std::pair<int, int> spawn{0, 0};
  std::map<std::string, QuestTraveller> travellers;       // by name
};

// "line N: why" for the first quest whose target is missing or stands on a tile that never opens.
bool CheckQuests(QuestStatements& statements, const QuestWorld& world, std::string& error);

// The spots (tile-local x, z) the quests of `cell` take, so that resources and props keep clear.
std::vector<std::pair<double, double>> QuestSpots(const QuestStatements& statements, std::pair<int, int> cell,
                                                  double tileRadius);

// Appends the quests of `cell` to the children of its top tile. `pathOf` gives a cell's top tile path;
// `travellers` where each traveller stands (its journey's end goal is under it).
void AddQuests(const QuestStatements& statements, std::pair<int, int> cell, double tileRadius,
               const std::function<std::string(std::pair<int, int>)>& pathOf,
               const std::map<std::string, QuestTraveller>& travellers, nlohmann::ordered_json& children);

}  // namespace worldgen
