// Turns a compact world description (a hex map drawn in text, biomes, open and spawn tiles, stacked cells
// and entry prices by ring) into the map template content file that the game loads. See
// content/worlds/README.md for the description format.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Rides.h"
#include "Travellers.h"
#include "Events.h"
#include "Facilities.h"
#include "Quests.h"

namespace worldgen {

struct Cost {
  std::string currency;
  int amount = 0;
};

// A decoration strewn over every tile of a biome: `count` of `mesh` per tile, at random spots, turns and
// sizes drawn from the tile's own seed, so that a description always gives the same world.
struct Prop {
  std::string mesh;
  int count = 0;
  std::array<double, 3> scale{1, 1, 1};
  std::array<double, 3> tint{1, 1, 1};  // 0..1; white keeps the mesh's own colours
};

// Harvestable resources placed on every tile of a biome: `count` instances of the content template
// `templateName` (a tree, a rock ...), standing off the paths from the centre to the sides, where the player
// walks from tile to tile.
struct ResourcePlacement {
  std::string templateName;
  int count = 0;
  double scale = 1;
};

// A circuit of track pieces laid over cells in order, from its start piece to its end piece (the track
// statement); a train circuit also names its follower's upgrades and the cells of its two hubs.
struct TrackCircuit {
  std::string name;
  bool train = true;
  std::string follow;    // Loop, Normal or PingPong
  std::string follower;  // the follower's template
  std::string upgrades;  // the StationUpgradesSO asset (train circuits)
  std::vector<std::pair<int, int>> cells;
  std::optional<std::pair<int, int>> reservoir;
  std::optional<std::pair<int, int>> station;
  double stationMultiplier = 2;  // the station's payout while the train income powerup is on
};

// An instance of a content template standing on a cell (on its highest tile), `dx` `dz` from the
// tile's centre: the world selector's spot, a sign.
struct Placement {
  std::string templateName;
  double dx = 0;
  double dz = 0;
};

struct Cell {
  int x = 0;
  int y = 0;
  char biome = 0;
  int line = 0;  // of the description, where the cell is drawn
};

struct WorldDescription {
  int id = 0;
  std::string name;
  double distanceX = 0;  // between the centres of neighbouring tiles, along x and z
  double distanceZ = 0;
  double tileRadius = 0;                  // corner radius of a tile's ground
  std::map<char, std::string> biomes;     // map letter -> BiomeType name, in letter order
  std::vector<char> biomeOrder;           // letters in the order declared
  std::vector<Cell> cells;                // in reading order: top row first, left to right
  std::vector<std::pair<int, int>> open;  // open at start
  std::optional<std::pair<int, int>> spawn;
  std::map<std::pair<int, int>, double> stacks;              // cell -> height of its second tile
  std::map<std::pair<char, int>, std::vector<Cost>> prices;  // (biome, first ring) -> entry price
  std::map<std::pair<char, int>, int> priceLines;            // (biome, first ring) -> its line
  std::map<char, std::array<double, 3>> colours;             // biome letter -> ground colour, 0..1
  std::map<char, std::vector<Prop>> props;                   // biome letter -> its decorations
  std::map<char, std::vector<ResourcePlacement>> resources;  // biome letter -> its resources
  std::map<std::pair<int, int>, std::vector<Placement>> placements;  // cell -> what stands on it
  std::string zoneGroupTemplate;  // instanced on every tile: the group that sells its sides; none when empty
  std::vector<Ride> rides;        // ziplines and slingshots (Rides.h)
  std::vector<TrackCircuit> circuits;
  FacilityStatements facilities;  // converters, workshops, bags and carry quests on chosen tiles
  EventStatements events;         // event zones, landmarks and milestones (Events.h)
  std::map<std::pair<int, int>, std::vector<std::string>> triggers;  // cell -> templates reacting to its opening
  std::vector<TravellerStatement> travellers;  // characters making a journey (Travellers.h)
  // Templates put on every tile of the listed biome letters ("*": of every biome), in statement order.
  std::vector<std::pair<std::string, std::string>> everyTile;
  QuestStatements quests;  // goals on tiles, their rewards and the end of the world (Quests.h)
};

// Reads a description; on a fault returns nothing and sets `error` to "line N: why".
std::optional<WorldDescription> Parse(const std::string& text, std::string& error);

// The content file: the map template "World_<id>" and its WorldData asset "World<id>". Fails (nothing,
// `error` set) when a tile has no price or the spawn is not a tile.
std::optional<nlohmann::ordered_json> Build(const WorldDescription& world, std::string& error);

// The track statements (WorldGenTracks.cpp): `track ...` and `hub ...` into `world` (false and `why` on a
// fault); the checks of the laid circuits against the map (cells on the map, each bordering the one before,
// both hubs of a train); the pieces, hubs and zones of one tile, with the spots they keep clear of props.
bool ParseTrackStatement(const std::vector<std::string>& words, WorldDescription& world, std::string& why);
bool CheckTracks(const WorldDescription& world, const std::set<std::pair<int, int>>& cells, std::string& error);
void AddTracks(const WorldDescription& world, const std::pair<int, int>& cell, const std::string& tilePath,
               nlohmann::ordered_json& children, std::vector<std::pair<double, double>>& keepClear);

// The JSON text as committed: two-space indentation and a final newline.
std::string Dump(const nlohmann::ordered_json& content);

}  // namespace worldgen
