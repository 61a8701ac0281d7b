/*
 * Reads zipline and slingshot statements and turns each ride into nodes under a single tile.
 * ParseRide accepts a ride only between cells already in the world, so the cells have to be read
 * first. PlaceRides then picks the end that opens later as host, using the map of which cell opens
 * from which, and writes positions relative to that tile. It also records, per tile, the spots the
 * ride's ends take up. Links between nodes are paths built from the same names the nodes get.
 */
#include "Rides.h"
#include "Numbers.h"

#include <cmath>
#include <set>

#include "WorldGen.h"

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Key = std::pair<int, int>;

constexpr double kPi = 3.141592653589793;
// Ends stand this far out from their tile's centre (share of the radius), 30 degrees aside from the way
// to the other end: off the straight paths between centres and clear of the zones on the sides.
constexpr double kEndDistance = 0.55;
constexpr double kEndAside = 30.0;

struct Vec {
  double x = 0, y = 0, z = 0;
};

Json Array(const Vec& v) {
  return Json::array({Round4(v.x), Round4(v.y), Round4(v.z)});
}

// The names Build gives: "Biome_<letter>_<type>/Tile_<x>_<y>[_<step>]".
std::string TilePath(const WorldDescription& world, const Key& k, int step) {
  char letter = 0;
  for (const Cell& cell : world.cells) {
    if (cell.x == k.first && cell.y == k.second) letter = cell.biome;
  }
  std::string name = "Tile_" + std::to_string(k.first) + "_" + std::to_string(k.second);
  if (step != 0) name += "_" + std::to_string(step);
  return "Biome_" + std::string(1, letter) + "_" + world.biomes.at(letter) + "/" + name;
}

// A stacked cell has its top at step 1 whatever its height; the height itself enters through
// Centre.
int TopStep(const WorldDescription& world, const Key& k) {
  return world.stacks.count(k) != 0 ? 1 : 0;
}

// Columns count in half steps of distanceX. With distanceX 10 and distanceZ 8, cell 3 1 lies at x
// 15, z 8. The y is the stack's height, or 0 without a stack.
Vec Centre(const WorldDescription& world, const Key& k) {
  const auto stack = world.stacks.find(k);
  return {k.first * world.distanceX / 2.0, stack != world.stacks.end() ? stack->second : 0.0,
          k.second * world.distanceZ};
}

// A spot on `k`'s top tile, out from its centre towards `towards`, turned by `aside` degrees.
Vec EndSpot(const WorldDescription& world, const Key& k, const Vec& towards, double aside) {
  const Vec c = Centre(world, k);
  const double angle = std::atan2(towards.z - c.z, towards.x - c.x) + aside * kPi / 180.0;
  const double r = world.tileRadius * kEndDistance;
  return {c.x + std::cos(angle) * r, c.y, c.z + std::sin(angle) * r};
}

// Degrees about the vertical that turn +z towards (dx, dz).
double Yaw(double dx, double dz) {
  return std::atan2(dx, dz) * 180.0 / kPi;
}

// True when `early` is sure to be open by the time `late` is: it is the same cell, the spawn,
// listed as open, or an ancestor of `late`. If C opens from B, then B is before C but C is not
// before B. The walk ends only at `early` or at a cell without a parent, so `parent` must hold no
// cycle.
bool OpensBefore(const WorldDescription& world, const std::map<Key, Key>& parent, const Key& early,
                 const Key& late) {
  if (early == late || early == world.spawn) return true;
  for (const Key& open : world.open) {
    if (open == early) return true;
  }
  for (Key at = late;;) {
    const auto up = parent.find(at);
    if (up == parent.end()) return false;
    at = up->second;
    if (at == early) return true;
  }
}

Json Link(const std::string& path) {
  return Json{{"object", path}};
}
Json Link(const std::string& path, const char* type) {
  return Json{{"component", path}, {"type", type}};
}

Json Key01(double time, double value, double tangent) {
  return Json{{"time", time}, {"value", value}, {"inTangent", tangent}, {"outTangent", tangent}};
}

}  // namespace

// Expects at least one word, and takes every keyword other than zipline as a slingshot, so the
// caller has to choose the statements it passes. The ride is added only after all checks, and a
// failure leaves the world unchanged. Two equal cells are refused, since a ride between them would
// have no direction.
bool ParseRide(const std::vector<std::string>& w, WorldDescription& world, std::string& why) {
  const bool zipline = w[0] == "zipline";
  const std::string usage = zipline ? "zipline X1 Y1 X2 Y2 [sag=S]" : "slingshot X1 Y1 X2 Y2 [height=H]";
  Ride ride;
  ride.kind = zipline ? Ride::Kind::Zipline : Ride::Kind::Slingshot;
  if (w.size() < 5 || w.size() > 6 || !ToInt(w[1], ride.from.first) || !ToInt(w[2], ride.from.second) ||
      !ToInt(w[3], ride.to.first) || !ToInt(w[4], ride.to.second)) {
    why = usage + " needs two cells of the map";
    return false;
  }
  auto known = [&world](const Key& k) {
    for (const Cell& cell : world.cells) {
      if (cell.x == k.first && cell.y == k.second) return true;
    }
    return false;
  };
  if (!known(ride.from) || !known(ride.to) || ride.from == ride.to) {
    why = usage + " needs two different cells of the map";
    return false;
  }
  if (w.size() == 6) {
    const std::string option = zipline ? "sag=" : "height=";
    // One reference serves both kinds: sag for a zipline, height for a slingshot. Without the
    // sixth word the ride keeps its initial value.
    double& value = zipline ? ride.sag : ride.height;
    if (w[5].rfind(option, 0) != 0 || !ToDouble(w[5].substr(option.size()), value) || value < 0) {
      why = "a " + w[0] + " takes " + option + "N with N from 0, not '" + w[5] + "'";
      return false;
    }
  }
  world.rides.push_back(ride);
  return true;
}

// Stops at the first ride whose ends open on separate ways; `out` and `paths` then still hold the
// rides placed before it. `paths` may be null when the caller does not need the nodes' paths.
bool PlaceRides(const WorldDescription& world, const std::map<Key, Key>& parent,
                std::map<std::pair<Key, int>, TileRides>& out, std::string& error, std::vector<std::string>* paths) {
  std::map<std::pair<std::pair<Key, int>, Ride::Kind>, int>
      counts;  // rides of a kind per tile, for their names
  for (const Ride& ride : world.rides) {
    const char* kind = ride.kind == Ride::Kind::Zipline ? "zipline" : "slingshot";
    const std::string cells = std::to_string(ride.from.first) + " " + std::to_string(ride.from.second) + " " +
                              std::to_string(ride.to.first) + " " + std::to_string(ride.to.second);
    Key host;
    // Tries the far end first, so a ride from the spawn is hosted by its destination, as is one
    // whose two ends are both open from the start.
    if (OpensBefore(world, parent, ride.from, ride.to)) {
      host = ride.to;
    } else if (OpensBefore(world, parent, ride.to, ride.from)) {
      host = ride.from;
    } else {
      error = std::string(kind) + " " + cells +
              ": its ends open on different ways from the spawn, so one may be "
              "closed when the other is ridden";
      return false;
    }
    const std::pair<Key, int> hostTile{host, TopStep(world, host)};
    const std::string hostPath = TilePath(world, host, hostTile.second);
    const Vec hostPos = Centre(world, host);
    // Numbering is per host tile and per kind, from 0: two ziplines and a slingshot on one tile
    // become Zipline_0, Zipline_1 and Slingshot_0.
    const std::string index = std::to_string(counts[{hostTile, ride.kind}]++);
    auto local = [&hostPos](const Vec& v) { return Vec{v.x - hostPos.x, v.y - hostPos.y, v.z - hostPos.z}; };
    // Records the spot on the tile where that end stands, which need not be the host.
    auto keepFree = [&](const Key& k, const Vec& spot) {
      const Vec c = Centre(world, k);
      out[{k, TopStep(world, k)}].spots.emplace_back(spot.x - c.x, spot.z - c.z);
    };
    // This reference stays valid while keepFree adds entries to `out`, because inserting into a
    // std::map does not move its elements.
    Json& children = out[hostTile].children;

    if (ride.kind == Ride::Kind::Zipline) {
      // Each end looks at the other, so the opposite signs put both on the same side of the line
      // between the centres, and the cable runs parallel to that line.
      const Vec a = EndSpot(world, ride.from, Centre(world, ride.to), kEndAside);
      const Vec b = EndSpot(world, ride.to, Centre(world, ride.from), -kEndAside);
      keepFree(ride.from, a);
      keepFree(ride.to, b);
      const std::string name = "Zipline_" + index;
      const std::string path = hostPath + "/" + name;
      if (paths != nullptr) paths->push_back(path);
      // Measured on the ground only. The node stands at A and is turned so that its +z points to
      // B, which leaves B at x 0, the height difference, and this length. From (0, 0, 0) to (3, 2,
      // 4) that is (0, 2, 5).
      const double length = std::hypot(b.x - a.x, b.z - a.z);
      // The curve goes from 0 to 1 at the middle and back, and the height is the negated sag, so a
      // sag of 1.5 puts the middle 1.5 lower. The Area nodes linked here are not made below, so
      // the ZiplineAnchor prefab must bring them.
      Json zipline{{"type", "Zipline"},
                   {"normalizeDistance", false},
                   {"bendCurveHeight", Round4(-ride.sag)},
                   {"bendCurve", Json::array({Key01(0, 0, 0), Key01(0.5, 1, 0), Key01(1, 0, 0)})},
                   {"pointA", Link(path + "/A")},
                   {"interactableAreaA", Link(path + "/A/Area", "InteractableArea")},
                   {"pointB", Link(path + "/B")},
                   {"interactableAreaB", Link(path + "/B/Area", "InteractableArea")},
                   {"pointsPrecision", 24},
                   {"lineRenderer", Link(path + "/Cable", "LineRenderer")}};
      children.push_back(
          Json{{"name", name},
               {"position", Array(local(a))},
               {"rotation", Json::array({0.0, Round4(Yaw(b.x - a.x, b.z - a.z)), 0.0})},
               {"components", Json::array({zipline})},
               {"children",
                Json::array({Json{{"name", "Cable"},
                                  {"components", Json::array({Json{{"type", "LineRenderer"},
                                                                   {"startWidth", 0.18},
                                                                   {"endWidth", 0.18},
                                                                   {"startColor", {0.25, 0.22, 0.2, 1.0}},
                                                                   {"endColor", {0.25, 0.22, 0.2, 1.0}}}})}},
                             Json{{"name", "A"}, {"prefab", "ZiplineAnchor"}},
                             Json{{"name", "B"},
                                  {"prefab", "ZiplineAnchor"},
                                  {"position", Array(Vec{0, b.y - a.y, length})}}})}});
    } else {
      const Vec target = Centre(world, ride.to);
      // The turn is opposite to that of a zipline's first end, so a slingshot and a zipline from
      // one tile to the same other tile start from different spots.
      const Vec at = EndSpot(world, ride.from, target, -kEndAside);
      keepFree(ride.from, at);
      const std::string name = "Slingshot_" + index;
      const std::string path = hostPath + "/" + name;
      if (paths != nullptr) paths->push_back(path);
      const std::string targetName = "SlingshotTarget_" + index;
      // The three curve keys match the parabola 4t(1 - t): slope 4 at the start, 1 at the middle,
      // slope -4 at the end. `height` scales it.
      Json slingshot{{"type", "Slingshot"},
                     {"interactableArea", Link(path + "/Area", "InteractableArea")},
                     {"slingshotSlot", Link(path + "/Model/Pouch")},
                     {"slingshotAnimator", Link(path + "/Model", "Animator")},
                     {"slingshotTriggerName", "Arm"},
                     {"slingshotAnimationEvent", Link(path + "/Model", "SlingshotAnimationEvent")},
                     {"trajectorySpeed", 16},
                     {"trajectoryCurve", Json::array({Key01(0, 0, 4), Key01(0.5, 1, 0), Key01(1, 0, -4)})},
                     {"trajectoryHeight", Round4(ride.height)},
                     {"targetTransform", Link(hostPath + "/" + targetName)}};
      children.push_back(Json{
          {"name", name},
          {"position", Array(local(at))},
          {"rotation", Json::array({0.0, Round4(Yaw(target.x - at.x, target.z - at.z)), 0.0})},
          {"components", Json::array({slingshot})},
          {"children", Json::array({Json{{"name", "Model"}, {"prefab", "SlingshotModel"}},
                                    Json{{"name", "Area"},
                                         {"position", {0.0, 0.0, -0.4}},
                                         {"components", Json::array({Json{{"type", "InteractableArea"},
                                                                          {"triggerRadius", 1.5},
                                                                          {"interactableVisualTemplate",
                                                                           {{"template", "ZoneMarker"}}}},
                                                                     Json{{"type", "MappedObject"}}})}}})}});
      // The target is a sibling of the slingshot and not its child, so the slingshot's rotation
      // does not move it. When the destination is the host, its local position is (0, 0, 0).
      children.push_back(Json{{"name", targetName}, {"position", Array(local(target))}});
    }
  }
  return true;
}

}  // namespace worldgen
