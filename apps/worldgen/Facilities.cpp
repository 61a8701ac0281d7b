/*
 * Turns the building, bag and carry statements of a world description into scene objects in JSON.
 * The parser checks one split line at a time and adds a complete record to the shared
 * `FacilityStatements`, which the other two entry points then read one tile at a time: one lists
 * points to keep clear, the other appends the objects themselves. Both place things with the same
 * polar helper and distance constants, so the kept-clear points follow the objects when a constant
 * changes. Carry slots refer to each other by path, so the names and the paths built here have to
 * agree.
 */
#include "Facilities.h"
#include "Numbers.h"

#include <cmath>
#include <map>

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

constexpr double kPi = 3.141592653589793;
// How far out from the tile's centre things stand, as a part of the tile's radius.
constexpr double kBuildingDistance = 0.6;
constexpr double kBagDistance = 0.5;
// A building's interactable area stands 2.4 in front of it (templates/Facilities.json), on a 10 radius.
constexpr double kAreaDistance = kBuildingDistance - 0.24;
constexpr double kSlotDistance = 0.45;

// Corner K lies 30 + 60 K degrees from +x towards +z: between two of the paths from the centre to the
// sides, where nothing blocks the way from tile to tile.
std::pair<double, double> CornerSpot(int corner, double distance) {
  // Corner 0 at distance 6 gives (5.1962, 3); corner 3 is at 210 degrees, straight across the
  // tile.
  const double a = (30.0 + 60.0 * corner) * kPi / 180.0;
  return {std::cos(a) * distance, std::sin(a) * distance};
}

// The turn about y that points an object's front (+z) from `spot` at the tile's centre.
double FacingCentre(std::pair<double, double> spot) {
  // Both coordinates are negated to aim back at the centre, and x comes first because the angle is
  // measured from +z. For the spot (5.1962, 3) this gives -120.
  return Round4(std::atan2(-spot.first, -spot.second) * 180.0 / kPi);
}

// `FacilitySpots` compares this result with `kBuildingDistance` to recognise a building, so a kind
// given another distance gets no clear area in front of it.
double DistanceOf(const std::string& kind) {
  return kind == "converter" || kind == "workshop" ? kBuildingDistance : kBagDistance;
}

Json Link(const std::string& path, const char* type) {
  return Json{{"component", path}, {"type", type}};
}

// `path` has to be the path at which this very object ends up, since its components link to their
// own `InteractableArea` through it. `objectPath` is the crate's path for both ends of a quest.
Json SlotObject(const std::string& name, const std::string& path, std::pair<double, double> spot,
                const std::string& objectPath, bool from, Json children) {
  // The two ends are mirror images: the starting slot only lets the crate be picked up, the
  // destination only lets it be dropped and is the one that saves.
  Json slot{{"type", "PickableObjectSlot"},
            {"interactableArea", Link(path, "InteractableArea")},
            {"pickableObject", Link(objectPath, "PickableObject")},
            {"enablePick", from},
            {"enableDrop", !from},
            {"enableSave", !from}};
  children.push_back(Json{{"name", "Plinth"},
                          {"scale", {1.2, 1.2, 1.2}},
                          {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "Plinth"}}})}});
  return Json{{"name", name},
              {"position", {Round4(spot.first), 0.0, Round4(spot.second)}},
              {"components", Json::array({slot,
                                          Json{{"type", "InteractableArea"},
                                               {"triggerRadius", 1.8},
                                               {"interactableVisualTemplate", {{"template", "ZoneMarker"}}}},
                                          Json{{"type", "MappedObject"}},
                                          Json{{"type", "ActivateInteractableAreaOnTile"},
                                               {"interactableArea", Link(path, "InteractableArea")}}})},
              {"children", children}};
}

}  // namespace

// A faulty statement still returns true, with `error` set and nothing added to `statements`. On
// success `error` is left untouched, so the caller has to pass it in empty.
bool ParseFacilityStatement(const std::vector<std::string>& w, FacilityStatements& statements,
                            const std::function<bool(int, int)>& cellKnown, std::string& error) {
  if (w.empty()) return false;
  const std::string& keyword = w[0];
  // The bound is tested before either word is read, and `cellKnown` is asked only once both
  // numbers have parsed.
  auto readCell = [&](std::size_t at, Cell& cell) {
    return at + 1 < w.size() && ToInt(w[at], cell.first) && ToInt(w[at + 1], cell.second) &&
           cellKnown(cell.first, cell.second);
  };
  auto readCorner = [](const std::string& text, int& corner) {
    return ToInt(text, corner) && corner >= 0 && corner <= 5;
  };
  if (keyword == "converter" || keyword == "workshop" || keyword == "lootbag" || keyword == "magic-lootbag") {
    FacilityPlacement placement;
    placement.kind = keyword;
    if (w.size() < 4 || w.size() > 5 || !readCell(1, placement.cell)) {
      error = keyword + " X Y TEMPLATE [corner=K] needs a tile of the map and a template";
      return true;
    }
    placement.templateName = w[3];
    // The prefix test has to come first: `substr(7)` throws on a word shorter than seven
    // characters. Without this word the corner stays 0.
    if (w.size() == 5 && (w[4].rfind("corner=", 0) != 0 || !readCorner(w[4].substr(7), placement.corner))) {
      error = "a corner is corner=K with K from 0 to 5, not '" + w[4] + "'";
      return true;
    }
    // Kinds are not compared, so a lootbag and a converter on one tile, both without `corner=`,
    // clash at corner 0.
    for (const FacilityPlacement& other : statements.facilities) {
      if (other.cell == placement.cell && other.corner == placement.corner) {
        error = "two facilities at corner " + std::to_string(placement.corner) + " of one tile";
        return true;
      }
    }
    statements.facilities.push_back(placement);
    return true;
  }
  if (keyword == "carry") {
    CarryQuest quest;
    // Corner 3 is opposite corner 0, the default of facilities, so the two defaults do not meet on
    // one tile.
    quest.fromCorner = quest.toCorner = 3;
    if (w.size() < 5 || w.size() > 6 || !readCell(1, quest.from) || !readCell(3, quest.to) ||
        quest.from == quest.to) {
      error = "carry X1 Y1 X2 Y2 [corners=A,B] needs two different tiles of the map";
      return true;
    }
    if (w.size() == 6) {
      const std::string& c = w[5];
      const auto comma = c.find(',');
      // In `corners=2,5` the comma is at index 9, so the pieces are "2" and "5". An empty piece
      // fails in `ToInt` and is refused.
      if (c.rfind("corners=", 0) != 0 || comma == std::string::npos ||
          !readCorner(c.substr(8, comma - 8), quest.fromCorner) ||
          !readCorner(c.substr(comma + 1), quest.toCorner)) {
        error = "corners are corners=A,B with A and B from 0 to 5, not '" + c + "'";
        return true;
      }
    }
    statements.carries.push_back(quest);
    return true;
  }
  return false;
}

// Gives bare points without a radius; the caller decides how much room to leave around each.
std::vector<std::pair<double, double>> FacilitySpots(const FacilityStatements& statements, Cell cell,
                                                     double tileRadius) {
  std::vector<std::pair<double, double>> spots;
  for (const FacilityPlacement& f : statements.facilities) {
    if (f.cell != cell) continue;
    const double distance = DistanceOf(f.kind);
    // A building is wider than a resource: its spot and the two beside it are kept clear.
    for (double d : {distance - 0.15, distance, distance + 0.15})
      spots.push_back(CornerSpot(f.corner, tileRadius * d));
    // On a radius of 10 a building yields eight points: 4.5, 6 and 7.5 out, then 2.8, 3.6 and 4.4
    // for the area, then two at 6 turned 0.24 radians to either side.
    if (distance == kBuildingDistance) {
      // And its interactable area in front, so that harvesting never stands in it.
      for (double d : {kAreaDistance - 0.08, kAreaDistance, kAreaDistance + 0.08})
        spots.push_back(CornerSpot(f.corner, tileRadius * d));
      for (double side : {-0.12, 0.12}) {
        const double a = (30.0 + 60.0 * f.corner) * kPi / 180.0 + side * 2.0;
        spots.emplace_back(std::cos(a) * tileRadius * distance, std::sin(a) * tileRadius * distance);
      }
    }
  }
  for (const CarryQuest& q : statements.carries) {
    if (q.from == cell) spots.push_back(CornerSpot(q.fromCorner, tileRadius * kSlotDistance));
    if (q.to == cell) spots.push_back(CornerSpot(q.toCorner, tileRadius * kSlotDistance));
  }
  return spots;
}

void AddFacilities(const FacilityStatements& statements, Cell cell, double tileRadius,
                   const std::function<std::string(Cell)>& pathOf, Json& children) {
  // Numbers restart with each call, so names are unique within a tile only: two facilities of
  // template T become T_0 and T_1.
  std::map<std::string, int> counts;
  for (const FacilityPlacement& f : statements.facilities) {
    if (f.cell != cell) continue;
    const auto spot = CornerSpot(f.corner, tileRadius * DistanceOf(f.kind));
    children.push_back(Json{{"name", f.templateName + "_" + std::to_string(counts[f.templateName]++)},
                            {"prefab", f.templateName},
                            {"position", {Round4(spot.first), 0.0, Round4(spot.second)}},
                            {"rotation", {0.0, FacingCentre(spot), 0.0}}});
  }
  // `i` counts through the whole list, not this tile's share, so both ends of a quest get the same
  // number whichever tile is being built.
  for (std::size_t i = 0; i < statements.carries.size(); ++i) {
    const CarryQuest& q = statements.carries[i];
    const std::string fromName = "CarryFrom_" + std::to_string(i);
    // Built from `q.from` even when `cell` is the destination, because the crate hangs under the
    // starting slot. It has to match the names given below: `CarryFrom_0`, then `Crate`.
    const std::string objectPath = pathOf(q.from) + "/" + fromName + "/Crate";
    if (q.from == cell) {
      const Json crate{
          {"name", "Crate"},
          {"position", {0.0, 0.34, 0.0}},
          {"components", Json::array({Json{{"type", "PickableObject"}}})},
          {"children",
           Json::array(
               {Json{{"name", "Model"},
                     {"scale", {1.4, 1.4, 1.4}},
                     {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "Crate"}}})}}})}};
      children.push_back(SlotObject(fromName, pathOf(cell) + "/" + fromName,
                                    CornerSpot(q.fromCorner, tileRadius * kSlotDistance), objectPath, true,
                                    Json::array({crate})));
    }
    if (q.to == cell) {
      const std::string toName = "CarryTo_" + std::to_string(i);
      children.push_back(SlotObject(toName, pathOf(cell) + "/" + toName,
                                    CornerSpot(q.toCorner, tileRadius * kSlotDistance), objectPath, false,
                                    Json::array()));
    }
  }
}

}  // namespace worldgen
