/*
 * Turns the event, reveal and milestone statements of a world into JSON objects placed under their
 * tiles. Parsing comes first and collects checked records; the later functions only read them and
 * rely on what parsing ensured, such as an event opening at least one cell. An event becomes three
 * sibling objects, a zone, a bridge site and a scenario, that refer to each other by path, so the
 * names in links and objects have to agree. Zones and landmarks get their spots from one corner
 * formula, shared with the query that reports those spots.
 */
#include "Events.h"
#include "HexSides.h"
#include "Numbers.h"

#include <array>
#include <cmath>
#include <sstream>

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

constexpr double kPi = 3.141592653589793;
constexpr double kZoneDistance = 0.45;    // an event zone stands this part of the radius out, at its corner
constexpr double kRevealDistance = 0.55;  // and a landmark a little further
constexpr double kBridgeDelay = 0.8;      // seconds between the bridge appearing and the tiles opening
constexpr double kOpenDelay = 0.35;       // real seconds between two tiles the scenario opens

// Gives nullptr when the two cells are not neighbours. Parsing uses that as its test, so the later
// call that writes the side's name into JSON gets a real name.
const char* SideBetween(Cell from, Cell to) {
  const int side = SideTowards(from, to);
  return side >= 0 ? kSides[side].name : nullptr;
}

// Corners are 60 degrees apart and start at 30, turning from +x towards +z. At distance 10, corner
// 0 is at about (8.66, 5) and corner 1 at (0, 10).
std::pair<double, double> CornerSpot(int corner, double distance) {
  const double a = (30.0 + 60.0 * corner) * kPi / 180.0;
  return {std::cos(a) * distance, std::sin(a) * distance};
}

// The turn about y that points an object's front (+z) along (x, z).
double Heading(double x, double z) {
  // The arguments are x first, then z, so the angle is measured from +z: (0, 1) gives 0 and (1, 0)
  // gives 90.
  return Round4(std::atan2(x, z) * 180.0 / kPi);
}

// Names one component of the object at the path by its type, whereas ObjectLink names the object
// as a whole.
Json Link(const std::string& path, const char* type) {
  return Json{{"component", path}, {"type", type}};
}
Json ObjectLink(const std::string& path) {
  return Json{{"object", path}};
}

// An appearance that grows from nothing and overshoots a little.
Json GrowAnim(double seconds) {
  return Json{
      {"type", "ScaleAnim"},
      {"m_Duration", seconds},
      {"m_Curve", Json::array({Json{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 2.5}},
                               Json{{"time", 0.7}, {"value", 1.12}, {"inTangent", 0}, {"outTangent", 0}},
                               Json{{"time", 1}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}}})}};
}

// With playOnAwake off and no steady emission, the burst waits for a scenario's particle step to
// name it. The count is also the particle cap, so the burst fits under it exactly, and the end
// colour repeats the start colour with alpha 0 to fade out.
Json Burst(const std::string& name, int count, double radius, const std::array<double, 4>& colour) {
  return Json{{"name", name},
              {"components", Json::array({Json{{"type", "ParticleSystem"},
                                               {"playOnAwake", false},
                                               {"looping", false},
                                               {"duration", 0.5},
                                               {"emissionRate", 0},
                                               {"burstCount", count},
                                               {"maxParticles", count},
                                               {"startLifetime", 1.1},
                                               {"startSpeed", 3.5},
                                               {"startSize", 0.45},
                                               {"endSize", 0.1},
                                               {"startColor", {colour[0], colour[1], colour[2], colour[3]}},
                                               {"endColor", {colour[0], colour[1], colour[2], 0.0}},
                                               {"gravity", {0.0, -4.0, 0.0}},
                                               {"coneAngle", 55},
                                               {"shapeRadius", radius}}})}};
}

// The flight of the zone's portions (the same arc as a tile's zones).
Json Flight() {
  return Json{
      {"type", "ResourceAnimationPlayerToTile"},
      {"m_MaxHeight", 3},
      {"m_HeightCurve",
       Json::array({Json{{"time", 0}, {"value", 0}, {"inTangent", 4}, {"outTangent", 4}},
                    Json{{"time", 0.5}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}},
                    Json{{"time", 1}, {"value", 0.3}, {"inTangent", -3}, {"outTangent", -3}}})},
      {"m_MoveCurve", Json::array({Json{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 1.5}},
                                   Json{{"time", 1}, {"value", 1}, {"inTangent", 1}, {"outTangent", 0}}})}};
}

}  // namespace

// True means the keyword belongs here, not that the statement was good: a bad one also returns
// true, with the reason in error. The caller therefore passes an empty error and looks at it
// afterwards. A record is added only after its checks have passed, so a refused statement leaves
// the lists as they were.
bool ParseEventStatement(const std::vector<std::string>& w, int line, EventStatements& statements,
                         const std::function<bool(int, int)>& cellKnown, std::string& error) {
  if (w.empty()) return false;
  const std::string& keyword = w[0];
  // The size test comes first because the words are indexed right after it.
  auto readCell = [&](Cell& cell) {
    return w.size() >= 3 && ToInt(w[1], cell.first) && ToInt(w[2], cell.second);
  };
  // The 7 is the length of "corner=". A corner outside 0 to 5 is refused, which keeps CornerSpot
  // to the six corners of a tile.
  auto readCorner = [&](const std::string& word, int& corner) {
    return word.rfind("corner=", 0) == 0 && ToInt(word.substr(7), corner) && corner >= 0 && corner <= 5;
  };
  if (keyword == "event") {
    EventQuest quest;
    quest.line = line;
    // Six words are the least that can work: the keyword, X, Y, the tag, one price and one to=.
    // Two words of the same kind also pass this count and are caught by the test after the loop.
    if (w.size() < 6 || !readCell(quest.cell)) {
      error =
          "event X Y TAG Currency:amount ... to=X,Y[/X,Y...] [corner=K] [open=side] needs a tile, a tag, a "
          "price "
          "and the cells it opens";
      return true;
    }
    if (!cellKnown(quest.cell.first, quest.cell.second)) {
      error = "event names the cell " + std::to_string(quest.cell.first) + " " +
              std::to_string(quest.cell.second) + ", which is not on the map";
      return true;
    }
    quest.tag = w[3];
    // The tag becomes part of object names, and those are joined with '/' into paths, so a slash
    // in it would break the links.
    if (quest.tag.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") !=
        std::string::npos) {
      error = "an event's tag is letters, digits and '-', not '" + quest.tag + "'";
      return true;
    }
    // Two equal tags on one tile would give two sets of objects the same names and paths. The same
    // tag on different tiles is fine, since the tile's path differs.
    for (const EventQuest& other : statements.events) {
      if (other.cell == quest.cell && other.tag == quest.tag) {
        error = "two events of the same tile share the tag '" + quest.tag + "'";
        return true;
      }
    }
    // The words may come in any order. Prices and to= cells add up when repeated, while a later
    // corner= replaces an earlier one.
    for (std::size_t i = 4; i < w.size(); ++i) {
      if (w[i].rfind("to=", 0) == 0) {
        std::stringstream parts(w[i].substr(3));
        // "to=1,0/2,0" yields the parts "1,0" and "2,0". An empty "to=" yields no part at all and
        // is caught later as an event that opens nothing.
        for (std::string part; std::getline(parts, part, '/');) {
          Cell cell;
          if (!ToCell(part, cell)) {
            error = "an event opens cells written to=X,Y/X,Y, not '" + w[i] + "'";
            return true;
          }
          if (!cellKnown(cell.first, cell.second)) {
            error = "the event '" + quest.tag + "' opens the cell " + std::to_string(cell.first) + " " +
                    std::to_string(cell.second) + ", which is not on the map";
            return true;
          }
          // The order written is kept and matters: the first cell is the one the bridge leads to.
          quest.opens.push_back(cell);
        }
      } else if (w[i].rfind("corner=", 0) == 0) {
        if (!readCorner(w[i], quest.corner)) {
          error = "a corner is corner=K with K from 0 to 5, not '" + w[i] + "'";
          return true;
        }
      } else if (w[i] == "open=side") {
        quest.bySide = true;
      } else {
        // Whatever is not a known option has to be a price: "Coins:50" splits into the currency
        // "Coins" and the amount 50. A missing colon, an empty currency and an amount of 0 or less
        // are refused.
        const auto colon = w[i].find(':');
        EventPrice cost;
        if (colon == std::string::npos || colon == 0 || !ToInt(w[i].substr(colon + 1), cost.amount) ||
            cost.amount <= 0) {
          error = "cannot read '" + w[i] + "' (an event takes Currency:amount, to=, corner= and open=side)";
          return true;
        }
        cost.currency = w[i].substr(0, colon);
        quest.price.push_back(cost);
      }
    }
    if (quest.price.empty() || quest.opens.empty()) {
      error = "the event '" + quest.tag + "' needs a price and the cells it opens (to=X,Y)";
      return true;
    }
    // Only the first cell has to be a neighbour; the others may lie anywhere on the map.
    if (SideBetween(quest.cell, quest.opens.front()) == nullptr) {
      error =
          "the event '" + quest.tag + "' must open a cell beside its own first (its bridge joins the two)";
      return true;
    }
    statements.events.push_back(quest);
    return true;
  }
  if (keyword == "reveal") {
    Reveal reveal;
    if (w.size() < 4 || !readCell(reveal.cell) || !cellKnown(reveal.cell.first, reveal.cell.second)) {
      error = "reveal X Y MESH [corner=K] [scale=S] needs a tile of the map and a mesh";
      return true;
    }
    reveal.mesh = w[3];
    // An option that is left out keeps the default of the Reveal record.
    for (std::size_t i = 4; i < w.size(); ++i) {
      if (w[i].rfind("corner=", 0) == 0) {
        if (!readCorner(w[i], reveal.corner)) {
          error = "a corner is corner=K with K from 0 to 5, not '" + w[i] + "'";
          return true;
        }
      } else if (w[i].rfind("scale=", 0) == 0) {
        if (!ToDouble(w[i].substr(6), reveal.scale) || reveal.scale <= 0) {
          error = "a scale is scale=S with S above 0, not '" + w[i] + "'";
          return true;
        }
      } else {
        error = "cannot read '" + w[i] + "' (a reveal takes corner= and scale=)";
        return true;
      }
    }
    statements.reveals.push_back(reveal);
    return true;
  }
  if (keyword == "milestone") {
    Milestone milestone;
    if (w.size() != 4 || !readCell(milestone.cell) ||
        !cellKnown(milestone.cell.first, milestone.cell.second)) {
      error = "milestone X Y first|biome|end needs a tile of the map";
      return true;
    }
    // The short words become the type strings that AddMilestones later writes out unchanged.
    if (w[3] == "first") {
      milestone.type = "FIRST_TILE";
    } else if (w[3] == "biome") {
      milestone.type = "DISCOVER_BIOME";
    } else if (w[3] == "end") {
      milestone.type = "END_WORLD";
    } else {
      error = "a milestone is first, biome or end, not '" + w[3] + "'";
      return true;
    }
    statements.milestones.push_back(milestone);
    return true;
  }
  // The keyword is not one of the three, so error is left untouched and the caller can try the
  // line elsewhere.
  return false;
}

// Covers every cell an event opens, including the first cell of an event with open=side. A cell
// opened by several events appears once.
std::set<Cell> GatedCells(const EventStatements& statements) {
  std::set<Cell> gated;
  for (const EventQuest& quest : statements.events) gated.insert(quest.opens.begin(), quest.opens.end());
  return gated;
}

// Matches in one direction, from the event's tile to its first cell, and not the other way round.
// Taking front() relies on parsing having refused events that open nothing.
bool OpensBySide(const EventStatements& statements, Cell from, Cell to) {
  for (const EventQuest& quest : statements.events) {
    if (quest.bySide && quest.cell == from && quest.opens.front() == to) return true;
  }
  return false;
}

// Has to use the same corner and distances as AddEvents, or the reported spots would differ from
// where things stand. For a tile radius of 10, a zone at corner 0 lies 4.5 out, at about (3.9,
// 2.25), and a landmark lies 5.5 out. Milestones have no spot.
std::vector<std::pair<double, double>> EventSpots(const EventStatements& statements, Cell cell,
                                                  double tileRadius) {
  std::vector<std::pair<double, double>> spots;
  for (const EventQuest& quest : statements.events) {
    if (quest.cell == cell) spots.push_back(CornerSpot(quest.corner, tileRadius * kZoneDistance));
  }
  for (const Reveal& reveal : statements.reveals) {
    if (reveal.cell == cell) spots.push_back(CornerSpot(reveal.corner, tileRadius * kRevealDistance));
  }
  return spots;
}

// The children passed in must be those of the object at pathOf(cell), because the links are built
// as that path plus the names given here. Statements of other cells are skipped, so it is called
// once for each tile.
void AddEvents(const EventStatements& statements, Cell cell, double tileRadius,
               const std::function<std::string(Cell)>& pathOf,
               const std::function<std::string(Cell)>& groundPathOf,
               const std::function<std::pair<double, double>(Cell, Cell)>& offsetOf, Json& children) {
  const std::string tilePath = pathOf(cell);
  for (const EventQuest& quest : statements.events) {
    if (quest.cell != cell) continue;
    const std::string zoneName = "EventZone_" + quest.tag;
    const std::string siteName = "Site_" + quest.tag;
    const std::string storyName = "Story_" + quest.tag;
    const auto spot = CornerSpot(quest.corner, tileRadius * kZoneDistance);
    // The bridge lies across the seam between the two tiles, along the way from one centre to the other.
    const auto [bx, bz] = offsetOf(cell, quest.opens.front());
    Json currencies = Json::array();
    for (const EventPrice& cost : quest.price)
      currencies.push_back(Json{{"currency", {{"asset", cost.currency}}}, {"amount", cost.amount}});
    // The zone ties the event together: it holds the price, sends the currency animation to the
    // bridge site and links to the story as its scenario. Its label sits 3 units above it.
    children.push_back(
        Json{{"name", zoneName},
             {"position", {Round4(spot.first), 0.0, Round4(spot.second)}},
             {"components",
              Json::array(
                  {Json{{"type", "UnlockEventZone"},
                        {"m_ObjectiveLabelTemplate", {{"template", "ObjectiveLabel"}}},
                        {"m_ObjectivePosition", ObjectLink(tilePath + "/" + zoneName + "/Label")},
                        {"m_EndCurrencyAnimPosition", ObjectLink(tilePath + "/" + siteName)},
                        {"m_Currencies", currencies},
                        {"m_Tag", quest.tag},
                        {"m_Scenario", Link(tilePath + "/" + storyName, "Scenario")}},
                   Json{{"type", "InteractableArea"},
                        {"triggerRadius", 2.2},
                        {"interactableVisualTemplate", {{"template", "ZoneMarker"}}}},
                   Json{{"type", "MappedObject"}}, Flight(),
                   Json{{"type", "MeshRenderer"}, {"mesh", "ZoneDisk"}, {"color", {0.96, 0.78, 0.3, 1.0}}}})},
             {"children", Json::array({Json{{"name", "Label"}, {"position", {0.0, 3.0, 0.0}}}})}});
    // Half the offset is the midpoint between the two centres: for an offset of (10, 0) the site
    // is at (5, 0), turned by 90. Only the bridge inside starts inactive; the site does not, so
    // the zone can point at it from the start.
    children.push_back(Json{
        {"name", siteName},
        {"position", {Round4(bx / 2), 0.0, Round4(bz / 2)}},
        {"rotation", {0.0, Heading(bx, bz), 0.0}},
        {"children",
         Json::array({Json{
             {"name", "Bridge"},
             {"active", false},
             {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "Bridge"}}, GrowAnim(0.9)})},
             {"children", Json::array({Burst("Dust", 40, 3.0, {0.82, 0.7, 0.5, 1.0})})}}})}});
    const std::string bridgePath = tilePath + "/" + siteName + "/Bridge";
    // The order of the steps matters. The bridge is activated before the steps that grow it and
    // throw its dust, as both act on components at or below an inactive object, and the delay
    // comes before the tiles open.
    Json steps =
        Json::array({Json{{"type", "Scenario"}},
                     Json{{"type", "ScenarioActivation"},
                          {"m_Objects", Json::array({ObjectLink(bridgePath)})},
                          {"m_Activate", true}},
                     Json{{"type", "ScenarioFXAnim"}, {"m_FXAnim", Link(bridgePath, "ScaleAnim")}},
                     Json{{"type", "ScenarioParticles"},
                          {"m_ParticleSystems", Json::array({Link(bridgePath + "/Dust", "ParticleSystem")})}},
                     Json{{"type", "ScenarioDelay"}, {"m_DelayInSeconds", kBridgeDelay}}});
    // With open=side the first cell is opened through the event's own tile and a direction, so the
    // list below starts at the second cell. For three cells that leaves two in the list; for a
    // single cell the list would be empty and its step is left out.
    std::size_t first = 0;
    if (quest.bySide) {
      steps.push_back(Json{{"type", "ScenarioTriggerTileUnlock"},
                           {"m_Tile", Link(groundPathOf(cell), "TileHexa")},
                           {"m_Direction", SideBetween(cell, quest.opens.front())}});
      first = 1;
    }
    if (first < quest.opens.size()) {
      Json tiles = Json::array();
      for (std::size_t i = first; i < quest.opens.size(); ++i)
        tiles.push_back(Link(pathOf(quest.opens[i]), "TileHexa"));
      steps.push_back(Json{
          {"type", "ScenarioUnlockTiles"}, {"m_DelayBetweenActivation", kOpenDelay}, {"m_Tiles", tiles}});
    }
    children.push_back(Json{{"name", storyName}, {"components", steps}});
  }

  // A reveal needs no payment: its scenario is linked to the activation of its own tile. The outer
  // object stays active and holds the scenario, while the landmark inside starts inactive until
  // that scenario turns it on.
  for (const Reveal& reveal : statements.reveals) {
    if (reveal.cell != cell) continue;
    const std::string name = "Reveal_" + reveal.mesh;
    const auto spot = CornerSpot(reveal.corner, tileRadius * kRevealDistance);
    // This path has to match the child's name "Landmark" below, and "/Sparkles" the burst inside
    // it.
    const std::string landmark = tilePath + "/" + name + "/Landmark";
    children.push_back(
        Json{{"name", name},
             {"position", {Round4(spot.first), 0.0, Round4(spot.second)}},
             {"components",
              Json::array(
                  {Json{{"type", "Scenario"}},
                   Json{{"type", "ScenarioActivation"},
                        {"m_Objects", Json::array({ObjectLink(landmark)})},
                        {"m_Activate", true}},
                   Json{{"type", "ScenarioFXAnim"}, {"m_FXAnim", Link(landmark, "ScaleAnim")}},
                   Json{{"type", "ScenarioParticles"},
                        {"m_ParticleSystems", Json::array({Link(landmark + "/Sparkles", "ParticleSystem")})}},
                   Json{{"type", "PlayScenarioOnTileActivation"},
                        {"tile", Link(tilePath, "TileHexa")},
                        {"scenario", Link(tilePath + "/" + name, "Scenario")}}})},
             {"children",
              Json::array(
                  {Json{{"name", "Landmark"},
                        {"active", false},
                        {"scale", {reveal.scale, reveal.scale, reveal.scale}},
                        {"components",
                         Json::array({Json{{"type", "MeshRenderer"}, {"mesh", reveal.mesh}}, GrowAnim(1.2)})},
                        {"children", Json::array({Burst("Sparkles", 60, 1.0, {1.0, 0.86, 0.35, 1.0})})}}})}});
  }
}

// A milestone is an object without a position that carries one component with the type chosen in
// parsing.
void AddMilestones(const EventStatements& statements, Cell cell, Json& children) {
  for (const Milestone& milestone : statements.milestones) {
    if (milestone.cell != cell) continue;
    children.push_back(Json{{"name", "Milestone_" + milestone.type},
                            {"components", Json::array({Json{{"type", "EventTrackUnlockTile"},
                                                             {"m_TileType", milestone.type}}})}});
  }
}

}  // namespace worldgen
