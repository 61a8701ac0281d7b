// The quest statements of a world description: event zones (a price paid on a tile that plays a scenario:
// a bridge appears and the tiles beyond it open), landmarks revealed when their tile opens, and the tiles
// whose opening is a milestone of the world (the first tile, a new biome, the end of the world). Parsed
// beside the other statements, built into the tiles' children.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldgen {

struct EventPrice {
  std::string currency;
  int amount = 0;
};

// An event zone on `cell` (towards `corner`) asking `price`; once paid its scenario shows a bridge between
// `cell` and the first cell of `opens` and opens the cells of `opens` in order. No unlock zone sells those
// cells: the event is their only way in. With `bySide`, the first is opened through the side of `cell`
// that faces it (its unlock data, which has no price and never shows a zone).
struct EventQuest {
  int line = 0;
  std::pair<int, int> cell;
  std::string tag;
  std::vector<EventPrice> price;
  std::vector<std::pair<int, int>> opens;
  int corner = 0;
  bool bySide = false;
};

// A landmark (a mesh) hidden on `cell` until the tile opens, when a scenario raises it with a burst of
// sparkles; a restored tile shows it standing.
struct Reveal {
  std::pair<int, int> cell;
  std::string mesh;
  int corner = 0;
  double scale = 1;
};

// The milestone event sent when the tile of `cell` is opened in play: FIRST_TILE, DISCOVER_BIOME or
// END_WORLD.
struct Milestone {
  std::pair<int, int> cell;
  std::string type;
};

struct EventStatements {
  std::vector<EventQuest> events;
  std::vector<Reveal> reveals;
  std::vector<Milestone> milestones;
};

// Reads `words` when they are a quest statement: true when taken (with `error` set when faulty), false
// when the statement is another one. `cellKnown` tells whether a grid cell is a tile of the map; `line`
// is the statement's line, kept for the faults found when the world is built.
bool ParseEventStatement(const std::vector<std::string>& words, int line, EventStatements& statements,
                         const std::function<bool(int, int)>& cellKnown, std::string& error);

// The cells only events open.
std::set<std::pair<int, int>> GatedCells(const EventStatements& statements);
// Whether the side of `from` facing `to` is the way an event opens `to` (an unlock data without price).
bool OpensBySide(const EventStatements& statements, std::pair<int, int> from, std::pair<int, int> to);

// Where the quests of a tile stand, in tile coordinates, so that resources and props keep clear.
std::vector<std::pair<double, double>> EventSpots(const EventStatements& statements, std::pair<int, int> cell,
                                                  double tileRadius);

// Appends the event zones and landmarks of `cell` to the children of its top tile. `pathOf` gives the path
// of a cell's top tile from the map's root, `groundPathOf` that of its ground tile (the one with the unlock
// data); `offsetOf` the position of a cell's centre relative to another's (x, z).
void AddEvents(
    const EventStatements& statements, std::pair<int, int> cell, double tileRadius,
    const std::function<std::string(std::pair<int, int>)>& pathOf,
    const std::function<std::string(std::pair<int, int>)>& groundPathOf,
    const std::function<std::pair<double, double>(std::pair<int, int>, std::pair<int, int>)>& offsetOf,
    nlohmann::ordered_json& children);

// Appends the milestones of `cell` to the children of its ground tile (the one that opens first).
void AddMilestones(const EventStatements& statements, std::pair<int, int> cell,
                   nlohmann::ordered_json& children);

}  // namespace worldgen
