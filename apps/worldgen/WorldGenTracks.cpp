// The track statements of the world descriptions: circuits laid over cells, and the hubs beside them.
#include <cmath>
#include <set>
#include <string>

#include "HexSides.h"
#include "WorldGen.h"
#include "Numbers.h"

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Key = std::pair<int, int>;

// Paired sides add up to five, so side 1 faces side 4. The table has six entries and no range
// check: callers must first rule out the -1 that stands for no neighbour.
int Opposite(int side) {
  static constexpr int kOpposite[] = {5, 4, 3, 2, 1, 0};
  return kOpposite[side];
}

// The middle of a side, in the tile's own coordinates: half-way to the neighbour's centre.
std::array<double, 3> SideMiddle(const WorldDescription& world, int side, double scale = 0.5) {
  // The x step is halved and the z step is not, because kSides counts dx in half tile distances. A
  // scale of 1 would reach the neighbour's centre, and the default 0.5 stops at the shared edge.
  return {kSides[side].dx * world.distanceX / 2.0 * scale, 0.0, kSides[side].dy * world.distanceZ * scale};
}

// Rounding here keeps the written coordinates short and free of floating-point noise.
Json Vec(const std::array<double, 3>& v) { return Json::array({Round4(v[0]), Round4(v[1]), Round4(v[2])}); }

}  // namespace

// Expects at least one word, and reads any first word other than "track" as a hub statement. The
// world is changed only after a statement has passed its checks, so a fault leaves it as it was. A
// hub looks its circuit up by name among those already read, so the track statement must come
// first.
bool ParseTrackStatement(const std::vector<std::string>& w, WorldDescription& world, std::string& why) {
  if (w[0] == "track") {
    // track NAME train FOLLOW FOLLOWER UPGRADES X,Y ...  |  track NAME path FOLLOW FOLLOWER X,Y ...
    if (w.size() < 5 || (w[2] != "train" && w[2] != "path")) {
      why = "track NAME train|path FOLLOW FOLLOWER [UPGRADES] X,Y ... (see the README)";
      return false;
    }
    TrackCircuit circuit;
    circuit.name = w[1];
    circuit.train = w[2] == "train";
    circuit.follow = w[3];
    if (circuit.follow != "Loop" && circuit.follow != "Normal" && circuit.follow != "PingPong") {
      why = "a circuit follows Loop, Normal or PingPong, not '" + circuit.follow + "'";
      return false;
    }
    circuit.follower = w[4];
    std::size_t at = 5;
    if (circuit.train) {
      // Seven words is the least that leaves room for one cell after the upgrades: "track a train
      // Loop f u 0,0".
      if (w.size() < 7) {
        why = "a train track names its follower template, its station upgrades and its cells";
        return false;
      }
      circuit.upgrades = w[5];
      at = 6;
    }
    // Only the form of a cell is checked here; whether it lies on the map and borders the one
    // before is left to CheckTracks.
    for (; at < w.size(); ++at) {
      Key cell;
      if (!ToCell(w[at], cell)) {
        why = "a track cell is X,Y, not '" + w[at] + "'";
        return false;
      }
      circuit.cells.push_back(cell);
    }
    // Names must be unique because hub statements find their circuit by name, and the names of
    // pieces and hubs are built from it.
    for (const TrackCircuit& other : world.circuits) {
      if (other.name == circuit.name) {
        why = "track " + circuit.name + " is declared twice";
        return false;
      }
    }
    world.circuits.push_back(circuit);
    return true;
  }
  // hub NAME reservoir|station X,Y [multiplier=M]
  Key cell;
  double multiplier = 2;
  // The tests run left to right, so w[4] is read only when there are five words; 11 is the length
  // of "multiplier=". A reservoir with a multiplier, or a value such as 0.5, leaves this false and
  // is refused below.
  const bool withMultiplier = w.size() == 5 && w[2] == "station" && w[4].rfind("multiplier=", 0) == 0 &&
                              ToDouble(w[4].substr(11), multiplier) && multiplier >= 1;
  if ((w.size() != 4 && !withMultiplier) || (w[2] != "reservoir" && w[2] != "station") ||
      !ToCell(w[3], cell)) {
    why = "hub NAME reservoir|station X,Y (a station may add multiplier=M, M >= 1)";
    return false;
  }
  for (TrackCircuit& circuit : world.circuits) {
    if (circuit.name != w[1]) continue;
    if (!circuit.train) {
      why = "only a train track has hubs";
      return false;
    }
    // AddTracks builds a hub while laying the piece of its cell, so a hub off the circuit would
    // never be placed.
    bool onCircuit = false;
    for (const Key& c : circuit.cells) onCircuit = onCircuit || c == cell;
    if (!onCircuit) {
      why = "the hub's cell " + w[3] + " is not a cell of track " + w[1];
      return false;
    }
    (w[2] == "reservoir" ? circuit.reservoir : circuit.station) = cell;
    // A station statement without a multiplier writes the default 2, also over a value set by an
    // earlier statement for the same track.
    if (w[2] == "station") circuit.stationMultiplier = multiplier;
    return true;
  }
  why = "hub names no track declared before it: " + w[1];
  return false;
}

// Stops at the first fault. AddTracks relies on these checks: it does not test for gaps or
// repeated cells itself.
bool CheckTracks(const WorldDescription& world, const std::set<Key>& cells, std::string& error) {
  for (const TrackCircuit& circuit : world.circuits) {
    std::set<Key> seen;
    for (std::size_t i = 0; i < circuit.cells.size(); ++i) {
      const Key& c = circuit.cells[i];
      const std::string at = std::to_string(c.first) + "," + std::to_string(c.second);
      if (cells.count(c) == 0) {
        error = "track " + circuit.name + ": cell " + at + " is no tile of the map";
        return false;
      }
      // AddTracks takes the first match of a cell in the circuit, so a second visit would get no
      // piece.
      if (!seen.insert(c).second) {
        error = "track " + circuit.name + ": cell " + at + " is laid twice";
        return false;
      }
      if (i > 0 && SideTowards(circuit.cells[i - 1], c) < 0) {
        error = "track " + circuit.name + ": cell " + at + " does not border the cell before it (a gap)";
        return false;
      }
    }
    if (circuit.train && (!circuit.reservoir || !circuit.station)) {
      error = "track " + circuit.name + " needs a reservoir and a station (hub statements)";
      return false;
    }
  }
  return true;
}

// Called for one tile at a time, and appends to both lists without clearing them. A tile crossed
// by several circuits gets a piece from each; a tile on none is left untouched.
void AddTracks(const WorldDescription& world, const Key& cell, const std::string& tilePath, Json& children,
               std::vector<std::pair<double, double>>& keepClear) {
  for (std::size_t index = 0; index < world.circuits.size(); ++index) {
    const TrackCircuit& circuit = world.circuits[index];
    const std::size_t n = circuit.cells.size();
    std::size_t i = 0;
    while (i < n && circuit.cells[i] != cell) ++i;
    if (i == n) continue;
    // Where the piece enters and leaves the cell; the first and last pieces run straight through.
    int exit = i + 1 < n ? SideTowards(cell, circuit.cells[i + 1]) : -1;
    int entry = i > 0 ? SideTowards(cell, circuit.cells[i - 1]) : -1;
    // A circuit of one cell has no neighbour to aim at, so it gets a fixed straight piece between
    // the opposite sides 2 and 3.
    if (entry < 0 && exit < 0) {
      entry = 2;
      exit = 3;
    } else if (entry < 0) {
      // On the first cell only the exit is known: leaving by side 4 means entering by side 1.
      entry = Opposite(exit);
    } else if (exit < 0) {
      exit = Opposite(entry);
    }
    const auto from = SideMiddle(world, entry);
    const auto to = SideMiddle(world, exit);
    // A Bezier from side to side whose handles point at the centre: straight across, or a smooth turn.
    constexpr double kHandle = 0.5523;
    // Moves a point towards the centre by the share t, or outwards when t is negative. From x =
    // 10, 0.5523 gives 4.477 and -0.5523 gives 15.523.
    auto handle = [](const std::array<double, 3>& p, double t) {
      return std::array<double, 3>{p[0] * (1 - t), 0.0, p[2] * (1 - t)};
    };
    // Tangents are positions in the tile's coordinates, not offsets. The inner handles shape the
    // curve between the two points; the outer ones mirror them, so the direction carries on
    // smoothly through each end.
    Json points = Json::array(
        {Json{{"position", Vec(from)}, {"tangent", Vec(handle(from, -kHandle))}, {"tangent2", Vec(handle(from, kHandle))}},
         Json{{"position", Vec(to)}, {"tangent", Vec(handle(to, kHandle))}, {"tangent2", Vec(handle(to, -kHandle))}}});
    // Samples run along the straight lines from the centre to both sides, not along the curve
    // itself; t = 0 adds the centre twice.
    for (double t : {0.0, 0.3, 0.6, 0.9}) {
      keepClear.emplace_back(from[0] * t, from[2] * t);
      keepClear.emplace_back(to[0] * t, to[2] * t);
    }

    Json data;
    // The start is tested before the end, so a one-cell circuit is marked START. Middle pieces get
    // no step, just the tag.
    if (i == 0) {
      data["m_TrackStep"] = "START";
      data["m_TrackType"] = circuit.train ? "TRAIN" : "PATH";
      data["m_FollowType"] = circuit.follow;
      // A path without a walker of its own ("-") only shapes a way, for travellers.
      if (circuit.follower != "-") data["m_ObjectFollower"] = Json{{"template", circuit.follower}};
    } else if (i + 1 == n) {
      data["m_TrackStep"] = "END";
    }
    // The tag is the circuit's position in the description, shared by its pieces; declaring
    // another track earlier shifts the tags after it.
    data["m_TagTrack"] = static_cast<int>(index);
    Json components = Json::array();
    components.push_back(Json{{"type", "SplineComputer"}, {"space", "Local"}, {"points", points}});
    Json track{{"type", "Track"}, {"m_TrackData", data}};
    const std::string pieceName = "Track_" + circuit.name;

    // The hubs stand beside the track on sides it does not use, facing the centre.
    std::vector<int> freeSides;
    // The order is a preference, as the hub takes the first free side: with entry 0 and exit 5 it
    // stands at side 1. At most two of six sides are dropped, so the list is never empty.
    for (int s : {0, 1, 4, 5, 2, 3}) {
      if (s != entry && s != exit) freeSides.push_back(s);
    }
    // Stays null on tiles with neither a hub nor the start of a train, and is then left out of the
    // track component.
    Json hub;
    if (i == 0 && circuit.train) hub["m_UpgradeCircuit"] = Json{{"m_StationUpgradeSO", {{"asset", circuit.upgrades}}}};
    // The distance is a scale for SideMiddle, not a length. The yaw turns the object towards the
    // centre: at x = 4, z = 0 it is -90 degrees.
    auto place = [&](Json object, int side, double distance) {
      const auto spot = SideMiddle(world, side, distance);
      keepClear.emplace_back(spot[0], spot[2]);
      object["position"] = Vec(spot);
      object["rotation"] = Json::array({0.0, Round4(std::atan2(-spot[0], -spot[2]) * 180.0 / 3.141592653589793), 0.0});
      children.push_back(object);
    };
    const bool reservoir = circuit.reservoir && *circuit.reservoir == cell;
    const bool station = circuit.station && *circuit.station == cell;
    if (reservoir || station) {
      const std::string hubName = (reservoir ? "Reservoir_" : "Station_") + circuit.name;
      // Components refer to each other by this path, so it must end in the very name the hub
      // object is given below, and "/Zone" and "/Hint" must match its children's names.
      const std::string hubPath = tilePath + "/" + hubName;
      const std::string hubType = reservoir ? "HubReservoir" : "HubStation";
      const std::string flightType = reservoir ? "ResourceAnimationFillTrain" : "ResourceAnimationFillStation";
      hub["m_EnableSpecialTrack"] = true;
      hub["m_SpecialHubType"] = reservoir ? "RESERVOIR" : "STATION";
      hub["m_HubElement"] = Json{{"component", hubPath}, {"type", hubType}};
      hub["m_Direction"] = 1;
      Json hubComponent{{"type", hubType}, {"m_ResourceAnimation", {{"component", hubPath}, {"type", flightType}}}};
      Json hubChildren = Json::array({Json{{"name", "Building"}, {"prefab", reservoir ? "ReservoirBuilding" : "StationBuilding"}}});
      if (station) {
        hubComponent["m_ZoneUpgrade"] = Json{{"object", hubPath + "/Zone"}};
        hubComponent["powerupMulitplier"] = circuit.stationMultiplier;
        hubChildren.push_back(Json{{"name", "Zone"}, {"prefab", "UpgradeStationZone"}, {"position", {3.2, 0.0, 1.0}}});
        hubChildren.push_back(
            Json{{"name", "Hint"}, {"prefab", "WorldTooltip"}, {"position", {0.0, 6.0, 0.0}}});
      }
      // The flights' arc: up from the start, over, and down into the target.
      Json flight{{"type", flightType},
                  {"m_MaxHeight", 2.5},
                  {"m_HeightCurve", Json::parse(R"([{"time": 0, "value": 0, "inTangent": 4, "outTangent": 4},
                      {"time": 0.5, "value": 1, "inTangent": 0, "outTangent": 0}, {"time": 1, "value": 0, "inTangent": -4, "outTangent": -4}])")},
                  {"m_MoveCurve", Json::parse(R"([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1.5},
                      {"time": 1, "value": 1, "inTangent": 1, "outTangent": 0}])")}};
      Json hubComponents = Json::array({hubComponent, flight});
      if (station) {
        // The train income powerup raises the station's payout while it lasts.
        hubComponents.push_back(
            Json{{"type", "PowerupReactorBehaviour"},
                 {"_powerupType", "TRAIN_COLLECT_RESOURCES_UP"},
                 {"_onPowerupActivation",
                  Json::array({Json{{"object", hubPath}, {"operation", "ActivatePowerup"}}})},
                 {"_onPowerupDeactivation",
                  Json::array({Json{{"object", hubPath}, {"operation", "DeactivatePowerup"}}})}});
        // Until the rails reach it, the station's upgrades stay shut: a hint says why.
        hubComponents.push_back(
            Json{{"type", "WorldTooltipHint"},
                 {"tooltip", {{"component", hubPath + "/Hint"}, {"type", "WorldTooltip"}}},
                 {"m_Text", "Finish the rails!"},
                 {"m_Range", 14},
                 {"m_WhileInactive", {{"object", hubPath + "/Zone"}}}});
      }
      place(Json{{"name", hubName}, {"components", hubComponents}, {"children", hubChildren}}, freeSides[0],
            0.55);
    }
    // Written after the hub branch because both the start piece and the hub tile add fields to it;
    // a start tile that also holds a hub carries both sets.
    if (!hub.empty()) track["m_TrackHubTrainData"] = hub;
    components.push_back(track);
    if (i == 0 && circuit.train) components.push_back(Json{{"type", "CircuitRails"}});
    children.push_back(Json{{"name", pieceName}, {"components", components}});
  }
}

}  // namespace worldgen
