// The travellers of a world description: characters that make a journey of legs (a wait, a walk over
// cells, a slingshot's throw, a zipline's ride, a path circuit) when a given tile opens. A traveller stands
// on its cell's top tile; its waypoints stand on the tiles they name. The legs name the world's rides
// and path circuits, which the checks hold them to, with the line of the statement at fault.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace worldgen {

struct WorldDescription;

struct TravelLeg {
  enum class Kind { Wait, Walk, Slingshot, Zipline, Path };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;                      // a wait
  std::vector<std::pair<int, int>> cells;  // a walk's cells; a slingshot's launch cell; a zipline's two cells
  std::string path;                        // a path circuit's name
};

struct TravellerStatement {
  std::string name;
  int line = 0;
  std::pair<int, int> cell;
  double dx = 0;  // where it stands on its cell's top tile, from the centre
  double dz = 0;
  std::string look = "TravellerWalker";            // the template of what is seen
  std::optional<std::pair<int, int>> start;        // the cell whose opening sets it going
  std::vector<TravelLeg> legs;
};

// "traveller NAME X Y [look=TEMPLATE] [start=X,Y] [at=DX,DZ]" and "leg NAME KIND ..." into the world's
// travellers; false, with `why`, on a fault of the statement itself.
bool ParseTravelStatement(const std::vector<std::string>& words, int line, WorldDescription& world, std::string& why);

// After the whole description is read: every traveller has legs and each leg names what exists (cells of
// the map, walks from neighbour to neighbour, a slingshot launching from the cell, a zipline between the
// two cells, a path circuit). On a fault `error` is "line N: why".
bool CheckTravellers(const WorldDescription& world, std::string& error);

// The cell where the traveller's journey ends, going by its legs: the last cell of a walk or a path
// circuit, a slingshot's landing, a zipline's end away from where the traveller came from; its own cell
// when no leg moves it. Call after CheckTravellers.
std::pair<int, int> JourneyEnd(const WorldDescription& world, const TravellerStatement& traveller);

// What the travellers add to one cell's top tile: the travellers standing on it, their waypoints on it,
// what sets them going when it opens. `tilePath` gives a cell's top tile's path in the template;
// `ridePaths` the object path of each of the world's rides, in their order.
void AddTravellers(const WorldDescription& world, const std::pair<int, int>& cell,
                   const std::function<std::string(const std::pair<int, int>&)>& tilePath,
                   const std::vector<std::string>& ridePaths, nlohmann::ordered_json& children);

}  // namespace worldgen
