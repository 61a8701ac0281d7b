// The rides of a world description: ziplines and slingshots between two cells. Each ride stands on the
// top tiles of its cells and belongs to the tile of the end that opens last (the other end must open
// first: it is open at start or on the way from the spawn to the later one), so that it never carries the
// player to a closed tile. Its ends sit off the paths between tile centres, 30 degrees aside, and the
// spots they take are kept free of resources and props.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldgen {

struct WorldDescription;

struct Ride {
  enum class Kind { Zipline, Slingshot };
  Kind kind = Kind::Zipline;
  std::pair<int, int> from;  // a zipline's A, a slingshot's launch cell
  std::pair<int, int> to;    // a zipline's B, a slingshot's landing cell
  double sag = 0.5;          // how far a zipline's cable sags at its middle
  double height = 6;         // how high a slingshot's arc rises above the straight line
};

// Reads "zipline X1 Y1 X2 Y2 [sag=S]" or "slingshot X1 Y1 X2 Y2 [height=H]" into the world's rides;
// false, with `why`, on a fault. Words are the statement's, the keyword first.
bool ParseRide(const std::vector<std::string>& words, WorldDescription& world, std::string& why);

// What the rides add to one tile: objects to put among its children, spots (tile-local x, z) to keep free.
struct TileRides {
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  std::vector<std::pair<double, double>> spots;
};

// Places every ride of the world, keyed by (cell, step) of the tile concerned. `parent` is the cell each
// cell is entered from. False, with `error`, when a ride's ends cannot open one after the other. When
// `paths` is given it receives each ride's object path in the template, in the order of the rides.
bool PlaceRides(const WorldDescription& world,
                const std::map<std::pair<int, int>, std::pair<int, int>>& parent,
                std::map<std::pair<std::pair<int, int>, int>, TileRides>& out, std::string& error,
                std::vector<std::string>* paths = nullptr);

}  // namespace worldgen
