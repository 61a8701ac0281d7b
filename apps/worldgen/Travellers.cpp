/*
 * Turns the traveller and leg statements of a world description into template objects that walk,
 * ride and wait their way across the map. Statements are first stored as they are read, each leg
 * appended to a traveller already declared. Once the whole description is read, the legs are
 * checked against the cells, rides and path circuits they name. Emission then runs once per cell
 * and looks rides and circuits up again without testing the result, so it relies on that check
 * having passed. Objects find each other by path, so a name built in one place must be built the
 * same way wherever it is linked.
 */
#include "Travellers.h"
#include "Numbers.h"

#include <cmath>
#include <set>

#include "WorldGen.h"

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Key = std::pair<int, int>;

// How travellers go, in world units per second: a walker's pace on foot and on a path, its ride.
constexpr double kWalkSpeed = 3.2;
// Given below as both the plain and the powered-up speed, so the two do not differ for a
// traveller.
constexpr double kZiplineSpeed = 9;

std::string CellText(const Key& k) { return std::to_string(k.first) + "," + std::to_string(k.second); }

// Cells of one row are two columns apart and those of adjacent rows one, so (0,0) borders (2,0)
// and (1,1) but not (1,0) or (0,2). A cell does not border itself, which also rules out naming one
// cell twice in a row in a walk.
bool Neighbours(const Key& a, const Key& b) {
  const int dx = std::abs(a.first - b.first);
  const int dy = std::abs(a.second - b.second);
  return (dy == 0 && dx == 2) || (dy == 1 && dx == 1);
}

// Degrees about the vertical that turn +z towards cell `to` as seen from `from`.
double YawTowards(const WorldDescription& world, const Key& from, const Key& to) {
  // A column is half a tile distance, hence the division by 2; a row is a full distanceZ.
  const double dx = (to.first - from.first) * world.distanceX / 2.0;
  const double dz = (to.second - from.second) * world.distanceZ;
  // The arguments are x first, then z, so that 0 means +z and the angle grows towards +x: from
  // (0,0) to (2,0) dz is 0 and the result is 90.
  return Round4(std::atan2(dx, dz) * 180.0 / 3.141592653589793);
}

// Gives the index of the first matching ride, or -1. The same index is used on the list of ride
// paths, so both lists must keep one order. A slingshot matches by its launch cell alone; a
// zipline matches with its two cells in either order. A leg of another kind gives -1 without its
// cells being read.
int FindRide(const WorldDescription& world, const TravelLeg& leg) {
  for (std::size_t i = 0; i < world.rides.size(); ++i) {
    const Ride& ride = world.rides[i];
    if (leg.kind == TravelLeg::Kind::Slingshot && ride.kind == Ride::Kind::Slingshot && ride.from == leg.cells[0])
      return static_cast<int>(i);
    if (leg.kind == TravelLeg::Kind::Zipline && ride.kind == Ride::Kind::Zipline &&
        ((ride.from == leg.cells[0] && ride.to == leg.cells[1]) ||
         (ride.from == leg.cells[1] && ride.to == leg.cells[0])))
      return static_cast<int>(i);
  }
  return -1;
}

// A circuit marked as a train is passed over even when its name matches. The pointer goes into
// world.circuits and holds only while that vector is left unchanged.
const TrackCircuit* FindPath(const WorldDescription& world, const std::string& name) {
  for (const TrackCircuit& circuit : world.circuits) {
    if (circuit.name == name && !circuit.train) return &circuit;
  }
  return nullptr;
}

// Used both to name a waypoint and to link to it. The leg's index keeps two legs over the same
// cell apart: the second cell of Bo's first leg is Waypoint_Bo_0_1.
std::string WaypointName(const TravellerStatement& t, std::size_t leg, const std::string& which) {
  return "Waypoint_" + t.name + "_" + std::to_string(leg) + "_" + which;
}

Json ObjectLink(const std::string& path) { return Json{{"object", path}}; }
Json ComponentLink(const std::string& path, const char* type) { return Json{{"component", path}, {"type", type}}; }

}  // namespace

// A first word other than "traveller" is read as a leg, so the caller has to pick out these two
// keywords beforehand. Cells, rides and circuits are not looked up here, because their own
// statements may still follow.
bool ParseTravelStatement(const std::vector<std::string>& w, int line, WorldDescription& world, std::string& why) {
  if (w[0] == "traveller") {
    TravellerStatement t;
    t.line = line;
    // The size is tested first, so that words 1 to 3 are there to be read.
    if (w.size() < 4 || !ToInt(w[2], t.cell.first) || !ToInt(w[3], t.cell.second)) {
      why = "traveller NAME X Y [look=TEMPLATE] [start=X,Y] [at=DX,DZ] needs a name and a cell";
      return false;
    }
    t.name = w[1];
    // The optional words come in any order, and a repeated one replaces the earlier value. The
    // branch for at= has an empty body because its condition already writes dx and dz.
    for (std::size_t i = 4; i < w.size(); ++i) {
      Key start;
      if (w[i].rfind("look=", 0) == 0 && w[i].size() > 5) {
        t.look = w[i].substr(5);
      } else if (w[i].rfind("start=", 0) == 0 && ToCell(w[i].substr(6), start)) {
        t.start = start;
      } else if (w[i].rfind("at=", 0) == 0 && w[i].find(',') != std::string::npos &&
                 ToDouble(w[i].substr(3, w[i].find(',') - 3), t.dx) &&
                 ToDouble(w[i].substr(w[i].find(',') + 1), t.dz)) {
      } else {
        why = "a traveller takes look=TEMPLATE, start=X,Y and at=DX,DZ, not '" + w[i] + "'";
        return false;
      }
    }
    // Names must be unique: legs find their traveller by name, and the names of its objects are
    // built from it.
    for (const TravellerStatement& other : world.travellers) {
      if (other.name == t.name) {
        why = "traveller " + t.name + " is declared twice";
        return false;
      }
    }
    world.travellers.push_back(t);
    return true;
  }
  // leg NAME wait SECONDS | walk X,Y ... | slingshot X Y | zipline X1 Y1 X2 Y2 | path CIRCUIT
  const std::string usage =
      "leg NAME wait SECONDS | walk X,Y ... | slingshot X Y | zipline X1 Y1 X2 Y2 | path CIRCUIT";
  if (w.size() < 3) {
    why = usage;
    return false;
  }
  // Points into world.travellers, which does not grow before the leg is added through it below.
  TravellerStatement* traveller = nullptr;
  for (TravellerStatement& t : world.travellers) {
    if (t.name == w[1]) traveller = &t;
  }
  if (traveller == nullptr) {
    why = "leg names no traveller declared before it: " + w[1];
    return false;
  }
  TravelLeg leg;
  leg.line = line;
  const std::string& kind = w[2];
  Key a;
  Key b;
  if (kind == "wait" && w.size() == 4 && ToDouble(w[3], leg.seconds) && leg.seconds >= 0) {
    leg.kind = TravelLeg::Kind::Wait;
  } else if (kind == "walk" && w.size() >= 4) {
    // At least one cell is certain here, which lets JourneyEnd take the last one without a test.
    leg.kind = TravelLeg::Kind::Walk;
    for (std::size_t i = 3; i < w.size(); ++i) {
      if (!ToCell(w[i], a)) {
        why = "a walk goes over cells X,Y, not '" + w[i] + "'";
        return false;
      }
      leg.cells.push_back(a);
    }
  } else if (kind == "slingshot" && w.size() == 5 && ToInt(w[3], a.first) && ToInt(w[4], a.second)) {
    leg.kind = TravelLeg::Kind::Slingshot;
    leg.cells = {a};
  } else if (kind == "zipline" && w.size() == 7 && ToInt(w[3], a.first) && ToInt(w[4], a.second) &&
             ToInt(w[5], b.first) && ToInt(w[6], b.second)) {
    leg.kind = TravelLeg::Kind::Zipline;
    leg.cells = {a, b};
  } else if (kind == "path" && w.size() == 4) {
    leg.kind = TravelLeg::Kind::Path;
    leg.path = w[3];
  } else {
    // An unknown kind, a wrong number of words and an unreadable number all end here.
    why = usage;
    return false;
  }
  traveller->legs.push_back(leg);
  return true;
}

// Stops at the first fault, going through the travellers and their legs in the order they were
// declared.
bool CheckTravellers(const WorldDescription& world, std::string& error) {
  std::set<Key> cells;
  for (const Cell& cell : world.cells) cells.insert({cell.x, cell.y});
  auto fail = [&error](int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  for (const TravellerStatement& t : world.travellers) {
    if (cells.count(t.cell) == 0) return fail(t.line, "traveller " + t.name + " stands on no tile of the map");
    if (t.start && cells.count(*t.start) == 0)
      return fail(t.line, "traveller " + t.name + " starts when " + CellText(*t.start) + " opens, which is no tile");
    if (t.legs.empty()) return fail(t.line, "traveller " + t.name + " has no legs (leg " + t.name + " ...)");
    for (const TravelLeg& leg : t.legs) {
      switch (leg.kind) {
        case TravelLeg::Kind::Wait:
          break;
        case TravelLeg::Kind::Walk:
          // Each cell is compared with the one before it in the same walk. The first is only
          // looked up on the map, not compared with where the traveller stands at that moment.
          for (std::size_t i = 0; i < leg.cells.size(); ++i) {
            if (cells.count(leg.cells[i]) == 0) return fail(leg.line, "the walk's cell " + CellText(leg.cells[i]) + " is no tile");
            if (i > 0 && !Neighbours(leg.cells[i - 1], leg.cells[i]))
              return fail(leg.line, "the walk's cell " + CellText(leg.cells[i]) + " does not border the one before it");
          }
          break;
        case TravelLeg::Kind::Slingshot:
          if (FindRide(world, leg) < 0)
            return fail(leg.line, "no slingshot launches from " + std::to_string(leg.cells[0].first) + " " +
                                      std::to_string(leg.cells[0].second));
          break;
        case TravelLeg::Kind::Zipline:
          if (FindRide(world, leg) < 0)
            return fail(leg.line, "no zipline joins " + std::to_string(leg.cells[0].first) + " " +
                                      std::to_string(leg.cells[0].second) + " and " +
                                      std::to_string(leg.cells[1].first) + " " + std::to_string(leg.cells[1].second));
          break;
        case TravelLeg::Kind::Path:
          if (FindPath(world, leg.path) == nullptr) return fail(leg.line, "no path circuit is named " + leg.path);
          break;
      }
    }
  }
  return true;
}

// Follows the legs in order and carries the current cell along, since the end a zipline lands at
// depends on where the traveller was before it.
Key JourneyEnd(const WorldDescription& world, const TravellerStatement& t) {
  Key at = t.cell;
  for (const TravelLeg& leg : t.legs) {
    switch (leg.kind) {
      case TravelLeg::Kind::Wait:
        break;
      case TravelLeg::Kind::Walk:
        at = leg.cells.back();
        break;
      case TravelLeg::Kind::Slingshot:
      case TravelLeg::Kind::Zipline: {
        const int ride = FindRide(world, leg);
        if (ride < 0) break;
        // For a zipline from (0,0) to (4,0), a traveller at (4,0) lands at (0,0), and one at
        // another cell lands at (4,0).
        const Ride& r = world.rides[static_cast<std::size_t>(ride)];
        // A zipline is ridden from the nearer end: the other is where it lands, unless it starts there.
        at = leg.kind == TravelLeg::Kind::Slingshot || at != r.to ? r.to : r.from;
        break;
      }
      case TravelLeg::Kind::Path:
        if (const TrackCircuit* path = FindPath(world, leg.path); path != nullptr && !path->cells.empty())
          at = path->cells.back();
        break;
    }
  }
  return at;
}

// Runs through all travellers for each cell, because one traveller's waypoints and start trigger
// can lie on other tiles than its own.
void AddTravellers(const WorldDescription& world, const Key& cell, const std::function<std::string(const Key&)>& tilePath,
                   const std::vector<std::string>& ridePaths, Json& children) {
  for (const TravellerStatement& t : world.travellers) {
    // The waypoints standing on this cell, each turned towards where the walk goes next.
    for (std::size_t l = 0; l < t.legs.size(); ++l) {
      const TravelLeg& leg = t.legs[l];
      if (leg.kind == TravelLeg::Kind::Walk) {
        for (std::size_t i = 0; i < leg.cells.size(); ++i) {
          // A walk that crosses this cell twice gets two waypoints here, told apart by their
          // index.
          if (leg.cells[i] != cell) continue;
          double yaw = 0;
          // The last waypoint has no next cell and keeps the direction of arrival; a walk of a
          // single cell keeps yaw 0.
          if (i + 1 < leg.cells.size()) {
            yaw = YawTowards(world, leg.cells[i], leg.cells[i + 1]);
          } else if (i > 0) {
            yaw = YawTowards(world, leg.cells[i - 1], leg.cells[i]);
          }
          children.push_back(Json{{"name", WaypointName(t, l, std::to_string(i))}, {"rotation", Json::array({0.0, yaw, 0.0})}});
        }
      } else if (leg.kind == TravelLeg::Kind::Path) {
        // Where the path begins: the middle of the side its first piece comes in by, facing along it.
        const TrackCircuit* path = FindPath(world, leg.path);
        if (path == nullptr || path->cells.empty() || path->cells[0] != cell) continue;
        // A path of one cell has no next cell to face, so the neighbour in the +x direction stands
        // in for it.
        const Key next = path->cells.size() > 1 ? path->cells[1] : Key{cell.first + 2, cell.second};
        const double dx = (next.first - cell.first) * world.distanceX / 2.0;
        const double dz = (next.second - cell.second) * world.distanceZ;
        // Half a step back from the next cell: with distanceX 10 and the next cell two columns to
        // the right, dx is 10 and the waypoint stands at x -5.
        children.push_back(Json{{"name", WaypointName(t, l, "start")},
                                {"position", Json::array({Round4(-dx * 0.5), 0.0, Round4(-dz * 0.5)})},
                                {"rotation", Json::array({0.0, YawTowards(world, cell, next), 0.0})}});
      }
    }

    // The start: a goal completed when the start tile opens (again, restoring, at every load), whose
    // reaction sets the traveller going with the goal's flag.
    if (t.start && *t.start == cell) {
      // The reaction refers to the goal on its own object by this path, so it must end in the name
      // given below. The traveller it starts may stand on another tile.
      const std::string start = tilePath(cell) + "/TravelStart_" + t.name;
      children.push_back(Json{
          {"name", "TravelStart_" + t.name},
          {"components",
           Json::array({Json{{"type", "TileUnlockedGoal"}},
                        Json{{"type", "CallbackGoalReaction"},
                             {"goal", ComponentLink(start, "TileUnlockedGoal")},
                             {"action", Json::array({Json{{"object", tilePath(t.cell) + "/Traveller_" + t.name},
                                                          {"operation", "StartTravel"}}})}}})}});
    }
    // Waypoints and the start trigger were for whichever cell they fall on; what follows is made
    // once, on the traveller's own cell.
    if (t.cell != cell) continue;

    const std::string me = tilePath(cell) + "/Traveller_" + t.name;
    Json legs = Json::array();
    // A slingshot or path leg gives two travel parts, the approach and the ride, so an index into
    // the parts is not an index into t.legs.
    for (std::size_t l = 0; l < t.legs.size(); ++l) {
      const TravelLeg& leg = t.legs[l];
      switch (leg.kind) {
        case TravelLeg::Kind::Wait:
          legs.push_back(Json{{"type", "Wait"}, {"wait", {{"duration", leg.seconds}}}});
          break;
        case TravelLeg::Kind::Walk: {
          Json waypoints = Json::array();
          for (std::size_t i = 0; i < leg.cells.size(); ++i)
            waypoints.push_back(ObjectLink(tilePath(leg.cells[i]) + "/" + WaypointName(t, l, std::to_string(i))));
          legs.push_back(Json{{"type", "Waypoints"}, {"waypoints", waypoints}});
          break;
        }
        case TravelLeg::Kind::Slingshot: {
          // Up to the slingshot first: its user then sits in the pouch.
          const std::string& ride = ridePaths[static_cast<std::size_t>(FindRide(world, leg))];
          legs.push_back(Json{{"type", "Waypoints"}, {"waypoints", Json::array({ObjectLink(ride)})}});
          legs.push_back(Json{{"type", "Slingshot"}, {"slingshot", ComponentLink(ride, "Slingshot")}});
          break;
        }
        case TravelLeg::Kind::Zipline:
          // The zipline user walks to the cable by itself.
          legs.push_back(Json{{"type", "Zipline"},
                              {"zipline", ComponentLink(ridePaths[static_cast<std::size_t>(FindRide(world, leg))], "Zipline")}});
          break;
        case TravelLeg::Kind::Path: {
          const TrackCircuit* path = FindPath(world, leg.path);
          // The start waypoint and the track object are both looked for on the tile of the
          // circuit's first cell.
          const std::string first = tilePath(path->cells[0]);
          legs.push_back(Json{{"type", "Waypoints"},
                              {"waypoints", Json::array({ObjectLink(first + "/" + WaypointName(t, l, "start"))})}});
          legs.push_back(Json{{"type", "Track"}, {"track", ComponentLink(first + "/Track_" + leg.path, "Track")}});
          break;
        }
      }
    }
    Json components = Json::array(
        {Json{{"type", "TrackFollowerPath"}, {"m_Speed", kWalkSpeed}, {"m_SpeedPowerup", kWalkSpeed}},
         Json{{"type", "WaypointsFollower"}, {"speed", kWalkSpeed}, {"adjustHeight", true}},
         Json{{"type", "ZiplineUser"},
              {"speedOnZipline", kZiplineSpeed},
              {"walkingSpeed", kWalkSpeed},
              {"powerupSpeedOnZipline", kZiplineSpeed},
              {"powerupWalkingSpeed", kWalkSpeed},
              {"pivot", ObjectLink(me)},
              {"handlebar", ObjectLink(me + "/Handlebar")}},
         Json{{"type", "SlingshotUser"}, {"pivot", ObjectLink(me)}},
         Json{{"type", "Traveller"},
              {"trackFollower", ComponentLink(me, "TrackFollowerPath")},
              {"ziplineUser", ComponentLink(me, "ZiplineUser")},
              {"slingshotUser", ComponentLink(me, "SlingshotUser")},
              {"waypointsFollower", ComponentLink(me, "WaypointsFollower")},
              {"travelParts", legs}}});
    // The links made from `me` above depend on this name and on the child name Handlebar.
    children.push_back(Json{{"name", "Traveller_" + t.name},
                            {"position", Json::array({Round4(t.dx), 0.0, Round4(t.dz)})},
                            {"components", components},
                            {"children", Json::array({Json{{"name", "Look"}, {"prefab", t.look}},
                                                      Json{{"name", "Handlebar"}, {"prefab", "TravellerHandlebar"}},
                                                      // The goal of the journey: home.
                                                      Json{{"name", "Home"},
                                                           {"components", Json::array({Json{{"type", "TravelEndGoal"},
                                                                                            {"traveller", ComponentLink(me, "Traveller")}}})}}})}});
  }
}

}  // namespace worldgen
