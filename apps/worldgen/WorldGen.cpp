/*
 * Turns the text of a world description into the JSON content of a map: a template of biome groups
 * with their tiles, and the asset that refers to it. Parse reads the statements line by line into
 * a WorldDescription, Build checks how they fit together and creates the tiles, and Dump writes
 * the result as text. Build relies on what Parse has established, such as a declared biome for
 * each cell. Both stop at the first fault, returning nothing and leaving the reason in `error`.
 * Scattered objects come from generators seeded by world, cell and step, so the same description
 * gives the same layout.
 */
#include "WorldGen.h"
#include "HexSides.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <sstream>

namespace worldgen {

namespace {

using Json = nlohmann::ordered_json;
using Key = std::pair<int, int>;

// A string of blanks alone gives an empty one. The carriage return counts as a blank, so lines
// ending in CRLF read the same.
std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Splits at runs of white space, so no word is ever empty and a blank line gives no words.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "RRGGBB" as three channels from 0 to 1.
bool ToColour(const std::string& s, std::array<double, 3>& out) {
  // Length and digits are checked first, so std::stoul has nothing to throw on.
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long rgb = std::stoul(s, nullptr, 16);
  // The shifts are 16, 8 and 0, red first: FF8000 gives 1, 128/255 and 0.
  for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = Round4(((rgb >> (16 - 8 * i)) & 0xFF) / 255.0);
  return true;
}

// A small deterministic generator (xorshift), seeded per tile: a tile's props do not move when another
// tile is added to the map.
class Random {
 public:
  // A xorshift state of 0 would stay 0 for ever, so that seed is replaced. The first four numbers
  // are thrown away.
  explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {
    for (int i = 0; i < 4; ++i) Next();
  }
  // Takes the low 24 bits over 2^24, so the result can be 0 but never 1. The callers count on
  // this: the floor of Range(0, 6) is 0 to 5 and never 6.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ & 0xFFFFFF) / static_cast<double>(0x1000000);
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_;
};

// FNV-1a mixing, applied to whole numbers instead of bytes. Changing the order of the values or
// the constants would move the scattered objects on existing maps.
std::uint32_t TileSeed(int world, int x, int y, int step) {
  std::uint32_t h = 2166136261u;
  for (int v : {world, x, y, step}) {
    h ^= static_cast<std::uint32_t>(v);
    h *= 16777619u;
  }
  return h;
}

// How far below its top a tile's ground is drawn, so that its sides show over the sea.
constexpr double kGroundDepth = 2.0;

}  // namespace

// Statements are checked against what has been read so far, so their order matters: biomes come
// before the map that uses their letters, and the map before open, spawn and stack. The cells of
// place and trigger are checked later and may come earlier. Legs need their traveller first, but
// may name rides and circuits declared further down.
std::optional<WorldDescription> Parse(const std::string& text, std::string& error) {
  WorldDescription world;
  bool haveId = false;
  bool inMap = false;
  int mapX0 = 0;
  std::set<Key> seen;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  // Returns nullopt, so that a branch can report and leave in one statement. The line number is
  // captured by reference and is the current one; after the loop it is that of the last line.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  // Knows only the cells drawn up to the current line.
  auto cellKnown = [&](int x, int y) { return seen.count({x, y}) != 0; };
  auto readCell = [&](const std::vector<std::string>& w, std::size_t at, Key& out) {
    return w.size() > at + 1 && ToInt(w[at], out.first) && ToInt(w[at + 1], out.second);
  };

  while (std::getline(in, raw)) {
    ++lineNumber;
    // Without a '#' find gives npos and the whole line is kept. A '#' cuts the line wherever it
    // stands, so no word can contain one.
    std::string line = raw.substr(0, raw.find('#'));
    // Inside a map, lines with a bar are rows and go no further than this block. Blank lines leave
    // the map open; the first other line without a bar closes it and is then read as a statement.
    if (inMap) {
      const auto bar = line.find('|');
      if (bar != std::string::npos) {
        int y = 0;
        if (!ToInt(Trim(line.substr(0, bar)), y))
          return fail("a map row starts with its row number, then '|'");
        const std::string row = line.substr(bar + 1);
        for (std::size_t p = 0; p < row.size(); ++p) {
          const char c = row[p];
          if (c == ' ' || c == '.') continue;
          if (world.biomes.count(c) == 0) return fail(std::string("'") + c + "' is no declared biome letter");
          // Columns count from the character after the bar, and x0 is the column where x is 0:
          // with x0=4, a letter in column 6 is at x 2.
          const int x = static_cast<int>(p) - mapX0;
          // Tested against 0 and not 1, since the remainder of a negative odd difference is -1 in
          // C++.
          if (((x - y) % 2) != 0) {
            return fail("the tile at column " + std::to_string(p) + " is between two cells (x " +
                        std::to_string(x) + " and y " + std::to_string(y) +
                        " must be both even or both odd)");
          }
          // Also catches a row number used twice and cells shared by two map blocks, since `seen`
          // lives as long as the whole parse.
          if (!seen.insert({x, y}).second) return fail("cell drawn twice");
          world.cells.push_back({x, y, c, lineNumber});
        }
        continue;
      }
      if (!Trim(line).empty()) inMap = false;
    }
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& keyword = w[0];
    // Most branches test the keyword together with the number of words, and some store the values
    // within the condition, so an empty body has nothing left to do. A known keyword in a shape
    // its branch does not accept falls through to the last branch and is reported as unreadable.
    if (keyword == "world" && w.size() == 2 && ToInt(w[1], world.id)) {
      haveId = true;
    } else if (keyword == "name" && w.size() == 2) {
      world.name = w[1];
    } else if (keyword == "distances" && w.size() == 3 && ToDouble(w[1], world.distanceX) &&
               ToDouble(w[2], world.distanceZ) && world.distanceX > 0 && world.distanceZ > 0) {
    } else if (keyword == "tile-radius" && w.size() == 2 && ToDouble(w[1], world.tileRadius) &&
               world.tileRadius > 0) {
    } else if (keyword == "biome" && w.size() == 3 && w[1].size() == 1) {
      if (!world.biomes.emplace(w[1][0], w[2]).second) return fail("biome letter declared twice");
      // The map of biomes is sorted by letter, so the order of declaration is kept separately;
      // Build writes the groups in it.
      world.biomeOrder.push_back(w[1][0]);
    } else if (keyword == "map" && w.size() == 2 && w[1].rfind("x0=", 0) == 0 &&
               ToInt(w[1].substr(3), mapX0)) {
      // Each map statement sets its own x0 for the rows that follow.
      inMap = true;
    } else if (keyword == "open" && w.size() == 3) {
      Key k;
      if (!readCell(w, 1, k) || !cellKnown(k.first, k.second)) return fail("open names no tile of the map");
      world.open.push_back(k);
    } else if (keyword == "spawn" && w.size() == 3) {
      Key k;
      if (!readCell(w, 1, k) || !cellKnown(k.first, k.second)) return fail("spawn names no tile of the map");
      // A later spawn statement replaces an earlier one.
      world.spawn = k;
    } else if (keyword == "stack" && w.size() == 4) {
      Key k;
      double height = 0;
      if (!readCell(w, 1, k) || !cellKnown(k.first, k.second) || !ToDouble(w[3], height) || height <= 0) {
        return fail("stack X Y HEIGHT needs a tile of the map and a height above 0");
      }
      // The cell gets a second tile at this height above the first, known as step 1 in Build.
      world.stacks[k] = height;
    } else if (keyword == "price" && w.size() >= 4 && w[1].size() == 1) {
      int ring = 0;
      // Ring 0 is the spawn itself, which is never bought, so rows start at 1.
      if (world.biomes.count(w[1][0]) == 0 || !ToInt(w[2], ring) || ring < 1) {
        return fail("price LETTER RING Currency:amount ... needs a declared biome and a ring from 1");
      }
      std::vector<Cost> costs;
      for (std::size_t i = 3; i < w.size(); ++i) {
        const auto colon = w[i].find(':');
        Cost cost;
        // A colon in first place would leave the currency empty and is refused. "Wood:20" becomes
        // 20 of Wood.
        if (colon == std::string::npos || colon == 0 || !ToInt(w[i].substr(colon + 1), cost.amount) ||
            cost.amount <= 0) {
          return fail("a price is Currency:amount with an amount above 0, not '" + w[i] + "'");
        }
        cost.currency = w[i].substr(0, colon);
        costs.push_back(cost);
      }
      // A second row for the same biome and ring replaces the first, and the line number follows
      // it, so that Build's message points to the row in force.
      world.prices[{w[1][0], ring}] = costs;
      world.priceLines[{w[1][0], ring}] = lineNumber;
    } else if (keyword == "colour" && w.size() == 3 && w[1].size() == 1) {
      std::array<double, 3> colour{};
      if (world.biomes.count(w[1][0]) == 0 || !ToColour(w[2], colour)) {
        return fail("colour LETTER RRGGBB needs a declared biome and six hexadecimal digits");
      }
      world.colours[w[1][0]] = colour;
    } else if (keyword == "resource" && w.size() >= 4 && w.size() <= 5 && w[1].size() == 1) {
      ResourcePlacement placement;
      placement.templateName = w[2];
      if (world.biomes.count(w[1][0]) == 0 || !ToInt(w[3], placement.count) || placement.count < 1 ||
          placement.count > 12) {
        return fail("resource LETTER TEMPLATE COUNT [scale=S] needs a declared biome and a count from 1 to 12");
      }
      if (w.size() == 5 && (w[4].rfind("scale=", 0) != 0 || !ToDouble(w[4].substr(6), placement.scale) ||
                            placement.scale <= 0)) {
        return fail("a resource takes scale=S with S above 0, not '" + w[4] + "'");
      }
      world.resources[w[1][0]].push_back(placement);
    } else if (keyword == "zipline" || keyword == "slingshot") {
      std::string why;
      // The rides' reader knows no line numbers; fail puts the number in front of its reason.
      if (!ParseRide(w, world, why)) return fail(why);
    } else if (keyword == "traveller" || keyword == "leg") {
      std::string why;
      if (!ParseTravelStatement(w, lineNumber, world, why)) return fail(why);
    } else if (keyword == "track" || keyword == "hub") {
      std::string why;
      if (!ParseTrackStatement(w, world, why)) return fail(why);
    } else if (std::string eventError;
               ParseEventStatement(w, lineNumber, world.events, [&](int x, int y) { return cellKnown(x, y); }, eventError)) {
      // True means that the statement was of this reader's kind, whether good or faulty, and a
      // filled error tells the two apart. False hands the words on to the next branch. The
      // facility and quest readers follow the same rule.
      if (!eventError.empty()) return fail(eventError);
    } else if (std::string facilityError;
               ParseFacilityStatement(w, world.facilities, [&](int x, int y) { return cellKnown(x, y); }, facilityError)) {
      if (!facilityError.empty()) return fail(facilityError);
    } else if (std::string questError; ParseQuestStatement(w, lineNumber, world.quests, questError)) {
      if (!questError.empty()) return fail(questError);
    } else if (keyword == "place" && (w.size() == 4 || w.size() == 5)) {
      int x = 0, y = 0;
      Placement placement;
      placement.templateName = w[3];
      if (!ToInt(w[1], x) || !ToInt(w[2], y)) return fail("place X Y TEMPLATE [at=DX,DZ] needs a cell");
      if (w.size() == 5) {
        const std::size_t comma = w[4].find(',');
        if (w[4].rfind("at=", 0) != 0 || comma == std::string::npos ||
            !ToDouble(w[4].substr(3, comma - 3), placement.dx) || !ToDouble(w[4].substr(comma + 1), placement.dz)) {
          return fail("an offset is at=DX,DZ, not '" + w[4] + "'");
        }
      }
      // Several objects may be placed on one cell, and they keep their order.
      world.placements[{x, y}].push_back(placement);
    } else if (keyword == "zones" && w.size() == 2) {
      world.zoneGroupTemplate = w[1];
    } else if (keyword == "trigger" && w.size() == 4) {
      int x = 0;
      int y = 0;
      if (!ToInt(w[1], x) || !ToInt(w[2], y)) return fail("trigger X Y TEMPLATE needs the cell's grid position");
      // Build checks that the cell exists.
      world.triggers[{x, y}].push_back(w[3]);
    } else if (keyword == "every-tile" && w.size() >= 3) {
      // The letters are joined into one string, in which '*' stands for all biomes. Build checks
      // them against the declared ones.
      std::string letters;
      for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] != "*" && w[i].size() != 1)
          return fail("every-tile TEMPLATE LETTER... (or *) names biome letters");
        letters += w[i];
      }
      world.everyTile.emplace_back(w[1], letters);
    } else if (keyword == "prop" && w.size() >= 4 && w[1].size() == 1) {
      Prop prop;
      prop.mesh = w[2];
      if (world.biomes.count(w[1][0]) == 0 || !ToInt(w[3], prop.count) || prop.count < 1 || prop.count > 50) {
        return fail("prop LETTER MESH COUNT [scale=S|SX,SY,SZ] [tint=RRGGBB] needs a declared biome and a count "
                    "from 1 to 50");
      }
      for (std::size_t i = 4; i < w.size(); ++i) {
        if (w[i].rfind("tint=", 0) == 0) {
          if (!ToColour(w[i].substr(5), prop.tint)) return fail("a tint is six hexadecimal digits, not '" + w[i] + "'");
        } else if (w[i].rfind("scale=", 0) == 0) {
          std::vector<double> values;
          std::stringstream parts(w[i].substr(6));
          // Splits at commas: "2" gives one value, used for all three axes, and "1,2,1" one for
          // each axis. Two values are refused.
          for (std::string part; std::getline(parts, part, ',');) {
            double v = 0;
            if (!ToDouble(part, v) || v <= 0) return fail("a scale is one or three numbers above 0, not '" + w[i] + "'");
            values.push_back(v);
          }
          if (values.size() == 1) {
            prop.scale = {values[0], values[0], values[0]};
          } else if (values.size() == 3) {
            prop.scale = {values[0], values[1], values[2]};
          } else {
            return fail("a scale is one or three numbers above 0, not '" + w[i] + "'");
          }
        } else {
          return fail("cannot read '" + w[i] + "' (a prop takes scale= and tint=)");
        }
      }
      world.props[w[1][0]].push_back(prop);
    } else {
      return fail("cannot read '" + Trim(line) + "'");
    }
  }
  // What can only be judged once all lines are read comes from here on.
  if (!haveId) return fail("the description needs 'world ID'");
  if (world.name.empty()) world.name = "World" + std::to_string(world.id);
  if (world.distanceX <= 0) return fail("the description needs 'distances X Z'");
  // In a hexagon with a corner at the top, rows lie 1.5 radii apart, so the radius follows from
  // their distance: a distanceZ of 3 gives a radius of 2.
  if (world.tileRadius <= 0) world.tileRadius = world.distanceZ / 1.5;
  if (world.cells.empty()) return fail("the map has no tiles");
  // Fills `error` itself, with the line of the statement at fault, so it must not go through fail,
  // which would add the last line's number.
  if (!CheckTravellers(world, error)) return std::nullopt;
  for (const auto& [cell, placed] : world.placements) {
    const bool drawn = std::any_of(world.cells.begin(), world.cells.end(),
                                   [&](const Cell& c) { return c.x == cell.first && c.y == cell.second; });
    if (!drawn) {
      return fail("'place' names the cell " + std::to_string(cell.first) + " " + std::to_string(cell.second) +
                  ", which is not on the map");
    }
  }
  return world;
}

namespace {

constexpr std::array<double, 3> kNoColour{0.75, 0.75, 0.75};

using Spots = std::vector<std::pair<double, double>>;

// Places a tile's resources towards its corners (30 degrees off the six paths from the centre to the
// middles of the sides, which stay free for walking), away from each other; a resource that finds no
// spot in a few draws is left out. The spots taken are added to `taken`.
void AddResources(const std::vector<ResourcePlacement>& placements, std::uint32_t seed, double radius,
                  const Spots& zones, Json& children, Spots& taken) {
  // Props use the same tile seed, so the constant gives the resources a sequence of their own.
  Random random(seed ^ 0x5bd1e995u);
  // Counts on over all placements, including resources that found no spot, so names stay unique on
  // a tile but may have gaps.
  int index = 0;
  for (const ResourcePlacement& placement : placements) {
    for (int n = 0; n < placement.count; ++n, ++index) {
      for (int attempt = 0; attempt < 24; ++attempt) {
        // Picks one of the corners at 30, 90 and so on to 330 degrees, then strays by up to 12. A
        // draw of 2 gives 150 and an angle from 138 to 162, at least 18 degrees off the side paths
        // at 120 and 180.
        const double corner = 30.0 + 60.0 * std::floor(random.Range(0, 6));
        const double angle = (corner + random.Range(-12, 12)) * 3.141592653589793 / 180.0;
        // The middle of a side is about 0.87 of the radius out, so 0.72 keeps the centre of a
        // resource inside the hexagon in each direction.
        const double distance = radius * random.Range(0.3, 0.72);
        const double x = std::cos(angle) * distance;
        const double z = std::sin(angle) * distance;
        bool clear = true;
        // Distances are fractions of the radius, so crowding stays the same for tiles of another
        // size. Zones ask for more room than taken spots.
        for (const auto& [tx, tz] : taken) clear = clear && std::hypot(x - tx, z - tz) > radius * 0.2;
        for (const auto& [zx, zz] : zones) clear = clear && std::hypot(x - zx, z - zz) > radius * 0.3;
        if (!clear) continue;
        // `taken` is the caller's list: the props placed afterwards keep clear of these spots too.
        taken.emplace_back(x, z);
        // Size and rotation are drawn only once a spot is found. An added or removed draw shifts
        // all later ones on this tile and moves the resources after it.
        const double size = placement.scale * random.Range(0.9, 1.1);
        children.push_back(Json{{"name", placement.templateName + "_" + std::to_string(index)},
                                {"prefab", placement.templateName},
                                {"position", {Round4(x), 0.0, Round4(z)}},
                                {"rotation", {0.0, Round4(std::floor(random.Range(0, 360))), 0.0}},
                                {"scale", {Round4(size), Round4(size), Round4(size)}}});
        break;
      }
    }
  }
}

// Scatters a tile's props over its top: away from the centre (where the player and zones stand), from
// the resources and from each other, inside the hexagon; a spot that cannot be found in a few draws is
// left out.
void AddProps(const std::vector<Prop>& props, std::uint32_t seed, double radius, const Spots& zones,
              Json& children, Spots taken) {
  // `taken` is a copy here, so the props' own spots keep them apart from each other without
  // reaching the caller.
  Random random(seed);
  int index = 0;
  for (const Prop& prop : props) {
    for (int n = 0; n < prop.count; ++n, ++index) {
      for (int attempt = 0; attempt < 24; ++attempt) {
        const double angle = random.Range(0, 6.283185307179586);
        // The square root spreads the props evenly over the area instead of crowding them near the
        // centre. The bounds 0.09 and 0.5 give distances from 0.3 to about 0.71 of the radius,
        // which stays inside the hexagon at any angle.
        const double distance = radius * std::sqrt(random.Range(0.09, 0.5));
        const double x = std::cos(angle) * distance;
        const double z = std::sin(angle) * distance;
        bool clear = true;
        for (const auto& [tx, tz] : taken) clear = clear && std::hypot(x - tx, z - tz) > radius * 0.16;
        for (const auto& [zx, zz] : zones) clear = clear && std::hypot(x - zx, z - zz) > radius * 0.3;
        if (!clear) continue;
        taken.emplace_back(x, z);
        // One factor for all three axes, so a prop keeps its proportions while its size varies by
        // up to 15 percent.
        const double size = random.Range(0.85, 1.15);
        children.push_back(Json{
            {"name", prop.mesh + "_" + std::to_string(index)},
            {"position", {Round4(x), 0.0, Round4(z)}},
            {"rotation", {0.0, Round4(std::floor(random.Range(0, 360))), 0.0}},
            {"scale", {Round4(prop.scale[0] * size), Round4(prop.scale[1] * size), Round4(prop.scale[2] * size)}},
            {"components", Json::array({Json{{"type", "MeshRenderer"},
                                             {"mesh", prop.mesh},
                                             {"color", {prop.tint[0], prop.tint[1], prop.tint[2], 1.0}}}})}});
        break;
      }
    }
  }
}

}  // namespace

// Works in a fixed order: cross-checks, the rings from the spawn, then rides, tracks and quests,
// then the tiles. The price rows that no tile used can only be found afterwards, because they are
// marked while the tiles are built.
std::optional<Json> Build(const WorldDescription& world, std::string& error) {
  std::map<Key, const Cell*> cells;
  // The pointers go into world.cells, which is const here and so stays in place.
  for (const Cell& cell : world.cells) cells[{cell.x, cell.y}] = &cell;
  if (!world.spawn) {
    error = "the world has no spawn tile";
    return std::nullopt;
  }
  for (const auto& [templateName, letters] : world.everyTile) {
    for (char letter : letters) {
      if (letter != '*' && world.biomes.count(letter) == 0) {
        error = "every-tile " + templateName + ": no biome has the letter " + std::string(1, letter);
        return std::nullopt;
      }
    }
  }
  for (const auto& [cell, templates] : world.triggers) {
    if (cells.count(cell) == 0) {
      error = "trigger " + std::to_string(cell.first) + " " + std::to_string(cell.second) + " names no tile";
      return std::nullopt;
    }
  }

  // Rings: steps from the spawn through neighbouring tiles. Each cell is entered from one side only, the
  // side of the cell that first reached it (its parent): a tile sells the way into its children, so that
  // no zone is left on the border between two open tiles asking a price for nothing.
  std::map<Key, int> ring;
  std::map<Key, Key> parent;
  // A breadth-first search, so each cell gets its smallest number of steps from the spawn. It
  // crosses gated cells and cells open at start like others.
  std::deque<Key> frontier{*world.spawn};
  ring[*world.spawn] = 0;
  while (!frontier.empty()) {
    const Key at = frontier.front();
    frontier.pop_front();
    // When several cells of one ring touch a new cell, the first in the queue becomes its parent.
    // The order of kSides therefore helps decide which tile sells the way in.
    for (const Side& d : kSides) {
      const Key next{at.first + d.dx, at.second + d.dy};
      // An entry in `ring` also marks the cell as visited, so no cell is queued twice.
      if (cells.count(next) != 0 && ring.count(next) == 0) {
        ring[next] = ring[at] + 1;
        parent[next] = at;
        frontier.push_back(next);
      }
    }
  }
  const std::set<Key> open(world.open.begin(), world.open.end());
  // Cells only an event opens: no zone sells the way into them.
  const std::set<Key> gated = GatedCells(world.events);
  // Checked here and not while reading, because open, spawn and stack lines may come after the
  // event's own line.
  for (const EventQuest& quest : world.events.events) {
    for (const Key& k : quest.opens) {
      const std::string where = "line " + std::to_string(quest.line) + ": the event '" + quest.tag + "' opens the cell " +
                                std::to_string(k.first) + " " + std::to_string(k.second);
      if (open.count(k) != 0 || k == *world.spawn) {
        error = where + ", which is open at start";
        return std::nullopt;
      }
      if (world.stacks.count(k) != 0) {
        error = where + ", which is stacked (an event opens single tiles)";
        return std::nullopt;
      }
      if (k == quest.cell) {
        error = where + ", its own";
        return std::nullopt;
      }
    }
  }
  std::map<std::pair<Key, int>, TileRides> rides;
  std::vector<std::string> ridePaths;
  // Must run after the search, as it needs the parents. It fills ridePaths in the order of
  // world.rides, which AddTravellers relies on to find a leg's ride by index.
  if (!PlaceRides(world, parent, rides, error, &ridePaths)) return std::nullopt;
  std::set<Key> cellSet;
  for (const Cell& cell : world.cells) cellSet.insert({cell.x, cell.y});
  if (!CheckTracks(world, cellSet, error)) return std::nullopt;
  // A working copy, since `world` is const. The later quest calls use this copy and not
  // world.quests.
  QuestStatements quests = world.quests;
  std::map<std::string, QuestTraveller> questTravellers;
  {
    QuestWorld questWorld;
    questWorld.cellKnown = [&](const Key& k) { return cells.count(k) != 0; };
    // Each cell the search reached counts as one that opens, whether bought, open at start or
    // opened by an event.
    for (const auto& [k, r] : ring) questWorld.opens.insert(k);
    for (const CarryQuest& carry : world.facilities.carries) questWorld.carryTargets.push_back(carry.to);
    for (const auto& [k, placed] : world.placements) {
      for (const Placement& p : placed) questWorld.placements[k].push_back(p.templateName);
    }
    questWorld.spawn = *world.spawn;
    for (const TravellerStatement& t : world.travellers) {
      // Gives the traveller's own cell, the cell where its journey ends, and whether it has a
      // start cell that the search reached.
      questWorld.travellers[t.name] =
          QuestTraveller{t.cell, JourneyEnd(world, t), t.start.has_value() && ring.count(*t.start) != 0};
    }
    // questWorld ends with this block, while AddQuests needs the travellers later, so they are
    // copied out.
    questTravellers = questWorld.travellers;
    if (!CheckQuests(quests, questWorld, error)) return std::nullopt;
  }

  // The ground tile of cell 2,0 is Tile_2_0 and the one stacked on it Tile_2_0_1. With the biome's
  // object in front this is the path that links use, so a change here affects them all.
  auto tileName = [](const Key& k, int step) {
    std::string name = "Tile_" + std::to_string(k.first) + "_" + std::to_string(k.second);
    return step == 0 ? name : name + "_" + std::to_string(step);
  };
  auto biomeObject = [&](char letter) {
    return "Biome_" + std::string(1, letter) + "_" + world.biomes.at(letter);
  };
  // For step 1 the cell must be in world.stacks, otherwise at() throws. Callers stay within
  // stepsOf, which gives 2 only for stacked cells.
  auto heightOf = [&](const Key& k, int step) { return step == 0 ? 0.0 : world.stacks.at(k); };
  auto stepsOf = [&](const Key& k) { return world.stacks.count(k) != 0 ? 2 : 1; };

  // The price rows some tile takes its entry price from, and the farthest ring of each biome that a zone
  // sells: a row no tile takes is a price the world never asks.
  std::set<std::pair<char, int>> pricesAsked;
  std::map<char, int> farthestSold;
  // The entry price of a cell: what the zones leading into it ask; nothing for a tile open at start.
  auto priceOf = [&](const Key& k, std::vector<Cost>& out) -> bool {
    // An empty price with a true result means that the tile costs nothing; false means that no row
    // covers it, and `error` is set.
    out.clear();
    if (open.count(k) != 0 || k == *world.spawn) return true;
    const char biome = cells.at(k)->biome;
    // The cell must have been reached by the search, or at() throws. The caller asks only for
    // cells that have a parent.
    const int r = ring.at(k);
    const std::vector<Cost>* best = nullptr;
    int bestRing = 0;
    for (const auto& [key, costs] : world.prices) {
      // The row with the highest ring not beyond the tile's own applies. With rows for rings 1 and
      // 4, a tile in ring 3 pays the first and one in ring 5 the second.
      if (key.first == biome && key.second <= r && key.second > bestRing) {
        best = &costs;
        bestRing = key.second;
      }
    }
    if (best == nullptr) {
      error = "no price for biome " + std::string(1, biome) + " at ring " + std::to_string(r) + " (tile " +
              std::to_string(k.first) + " " + std::to_string(k.second) + ")";
      return false;
    }
    out = *best;
    // Both records feed the check for unused price rows after the tiles are built.
    pricesAsked.insert({biome, bestRing});
    farthestSold[biome] = std::max(farthestSold[biome], r);
    return true;
  };

  // Fills in the ways out of one tile, at most one for each side. It returns false only when a
  // price is missing, with `error` already set.
  auto unlockDatas = [&](const Key& k, int step, Json& datas) -> bool {
    const double height = heightOf(k, step);
    for (const Side& d : kSides) {
      const Key next{k.first + d.dx, k.second + d.dy};
      // Only the ground tile sells ways out; a stacked tile ends up with an empty list.
      if (cells.count(next) == 0 || step != 0) continue;
      // Comes before the parent test, as the side an event opens through is asked of the event and
      // not of the search. Either way the loop moves on, so a gated cell never gets a price.
      if (gated.count(next) != 0) {
        // The side an event opens through: no price, and its zone never shows.
        if (OpensBySide(world.events, k, next)) {
          datas.push_back(Json{{"m_DisableOnActivation", true},
                               {"m_Direction", d.name},
                               {"m_NextTiles", Json::array({Json{{"m_Auto", true}}})}});
        }
        continue;
      }
      const auto from = parent.find(next);
      // The spawn has no parent, so no tile ever sells the way back to it.
      if (from == parent.end() || from->second != k) continue;
      // A tile open from the start needs no way in.
      if (open.count(next) != 0) continue;
      Json data;
      data["m_Direction"] = d.name;
      Json nextTiles = Json::array({Json{{"m_Auto", true}}});
      // The auto entry opens the tile of the cell nearest in height; the others of a stack are named.
      const int steps = stepsOf(next);
      int nearest = 0;
      for (int s = 1; s < steps; ++s) {
        // A tie keeps the lower step. From height 0 to a cell stacked at 3, step 0 is 0 away and
        // step 1 is 3 away, so `nearest` stays 0 and the stacked tile is added by name: one
        // purchase opens both.
        if (std::fabs(height - heightOf(next, s)) < std::fabs(height - heightOf(next, nearest))) nearest = s;
      }
      for (int s = 0; s < steps; ++s) {
        if (s == nearest) continue;
        nextTiles.push_back(
            Json{{"m_Auto", false},
                 {"m_TileToUnlock",
                  {{"component", biomeObject(cells.at(next)->biome) + "/" + tileName(next, s)},
                   {"type", "TileHexa"}}}});
      }
      data["m_NextTiles"] = nextTiles;
      std::vector<Cost> price;
      // Also marks the price row as asked, so it must be called only for ways that are really
      // sold.
      if (!priceOf(next, price)) return false;
      Json objectives = Json::array();
      for (const Cost& cost : price) {
        objectives.push_back(Json{{"currency", {{"asset", cost.currency}}}, {"amount", cost.amount}});
      }
      data["m_CurrencyObjectives"] = objectives;
      datas.push_back(data);
    }
    return true;
  };

  Json biomeGroups = Json::array();
  for (char letter : world.biomeOrder) {
    Json tiles = Json::array();
    // Goes through all cells for each biome, so within a group the tiles keep the order in which
    // the map draws them.
    for (const Cell& cell : world.cells) {
      if (cell.biome != letter) continue;
      const Key k{cell.x, cell.y};
      // Must come before the tile is built, as prices look up the ring of the cells a tile leads
      // to.
      if (ring.count(k) == 0) {
        error = "line " + std::to_string(cell.line) + ": tile " + std::to_string(k.first) + " " +
                std::to_string(k.second) + " cannot be reached from the spawn (no path of tiles leads to it)";
        return std::nullopt;
      }
      for (int step = 0; step < stepsOf(k); ++step) {
        Json tile;
        tile["name"] = tileName(k, step);
        // Columns are half a tile distance, which shifts odd rows by half a tile: with distances 4
        // and 3, cell 3,1 lies at x 6, z 3. Both steps of a stack share x and z.
        tile["position"] = {Round4(cell.x * world.distanceX / 2.0), Round4(heightOf(k, step)),
                            Round4(cell.y * world.distanceZ)};
        Json component{{"type", "TileHexa"}, {"m_CanUnlock", true}};
        // The spawn is open at start even without an open statement. The flag goes to the ground
        // tile only, not to the one stacked on it.
        if (step == 0 && (open.count(k) != 0 || k == *world.spawn)) component["m_UnlockAtStart"] = true;
        if (step == 0 && k == *world.spawn) component["m_StartHere"] = true;
        Json datas = Json::array();
        if (!unlockDatas(k, step, datas)) return std::nullopt;
        component["m_UnlockDatas"] = datas;
        tile["components"] = Json::array({component});
        Json children = Json::array();
        // The prism is 1 high and centred at -0.5, so its top lies at 0, level with the tile's
        // origin, where the objects are placed.
        children.push_back(Json{{"name", "Ground"},
                                {"layer", "Walkable"},
                                {"components", Json::array({Json{{"type", "HexPrismCollider"},
                                                                 {"radius", Round4(world.tileRadius)},
                                                                 {"height", 1.0},
                                                                 {"center", {0.0, -0.5, 0.0}},
                                                                 {"orientation", "PointyTop"}}})}});
        if (step == 0 && k == *world.spawn) {
          children.push_back(
              Json{{"name", "Spawn"}, {"components", Json::array({Json{{"type", "SpawnLocation"}}})}});
        }
        if (step == 0 && world.triggers.count(k) != 0) {
          for (const std::string& trigger : world.triggers.at(k)) children.push_back(Json{{"name", trigger}, {"prefab", trigger}});
        }
        // Unlike triggers, which go on the ground tile, these go on both tiles of a stack.
        for (const auto& [templateName, letters] : world.everyTile) {
          if (letters.find('*') != std::string::npos || letters.find(letter) != std::string::npos)
            children.push_back(Json{{"name", templateName}, {"prefab", templateName}});
        }
        // What is seen: the ground in the biome's colour down to below the sea, and the props on top of
        // the highest tile of the cell (the lower ones stand under it).
        const auto colour = world.colours.count(letter) != 0 ? world.colours.at(letter) : kNoColour;
        // The height grows with the step so that both tiles of a stack end at the same depth: 2
        // for a ground tile, 5 for one stacked at 3.
        children.push_back(Json{
            {"name", "Visual"},
            {"scale", {Round4(world.tileRadius), Round4(kGroundDepth + heightOf(k, step)), Round4(world.tileRadius)}},
            {"components", Json::array({Json{{"type", "MeshRenderer"},
                                             {"mesh", "HexTile"},
                                             {"color", {colour[0], colour[1], colour[2], 1.0}}}})}});
        // Two lists of places to avoid, in tile coordinates, with different clearances in
        // AddResources and AddProps. The steps below fill them, so whatever has a fixed place must
        // be added before the scattering at the end.
        Spots taken;
        Spots zones;
        if (!world.zoneGroupTemplate.empty()) {
          children.push_back(Json{{"name", "UnlockZones"}, {"prefab", world.zoneGroupTemplate}});
          // Where the zones of the sides stand (their group places them 0.6 of the radius out): nothing is
          // put on their markings.
          for (int side = 0; side < 6; ++side) {
            // The sides lie at 0, 60 and so on to 300 degrees. For side 1 the spot is 0.3 of the
            // radius along x and about 0.52 along z.
            const double a = side * 3.141592653589793 / 3.0;
            zones.emplace_back(std::cos(a) * world.tileRadius * 0.6, std::sin(a) * world.tileRadius * 0.6);
          }
        }
        // Looked up by step as well, so a ride's objects go to the very tile PlaceRides chose.
        if (const auto placed = rides.find({k, step}); placed != rides.end()) {
          zones.insert(zones.end(), placed->second.spots.begin(), placed->second.spots.end());
          for (const Json& ride : placed->second.children) children.push_back(ride);
        }
        // Track pieces on the top tile of the cell; the ways they take and their hubs stay clear of the rest.
        if (step == stepsOf(k) - 1) AddTracks(world, k, biomeObject(letter) + "/" + tileName(k, step), children, zones);
        // The last step is the top tile: step 1 on a stacked cell, step 0 elsewhere. Links to
        // other cells are built the same way, with the top step of that cell.
        if (step == stepsOf(k) - 1) {
          // The facilities stand on the top tile of their cell; resources and props keep clear of them.
          for (const auto& spot : FacilitySpots(world.facilities, k, world.tileRadius)) taken.push_back(spot);
          AddFacilities(world.facilities, k, world.tileRadius,
                        [&](const Key& other) {
                          return biomeObject(cells.at(other)->biome) + "/" + tileName(other, stepsOf(other) - 1);
                        },
                        children);
        }
        if (step == stepsOf(k) - 1) {
          AddTravellers(world, k,
                        [&](const Key& other) {
                          return biomeObject(cells.at(other)->biome) + "/" + tileName(other, stepsOf(other) - 1);
                        },
                        ridePaths, children);
        }
        // Goes on the ground tile, while the event's zones and landmarks below go on the top one.
        if (step == 0) AddMilestones(world.events, k, children);
        if (step == stepsOf(k) - 1) {
          // Event zones and landmarks: resources and props keep clear of them.
          for (const auto& spot : EventSpots(world.events, k, world.tileRadius)) {
            taken.push_back(spot);
            zones.push_back(spot);
          }
          AddEvents(
              world.events, k, world.tileRadius,
              [&](const Key& other) { return biomeObject(cells.at(other)->biome) + "/" + tileName(other, stepsOf(other) - 1); },
              [&](const Key& other) { return biomeObject(cells.at(other)->biome) + "/" + tileName(other, 0); },
              [&](const Key& from, const Key& to) {
                // The offset between two cell centres in world units, by the same rule as the
                // tiles' positions.
                return std::make_pair((to.first - from.first) * world.distanceX / 2.0, (to.second - from.second) * world.distanceZ);
              },
              children);
        }
        if (step == stepsOf(k) - 1) {
          // The quests stand on the top tile of their cell too.
          for (const auto& spot : QuestSpots(quests, k, world.tileRadius)) taken.push_back(spot);
          AddQuests(quests, k, world.tileRadius,
                    [&](const Key& other) {
                      return biomeObject(cells.at(other)->biome) + "/" + tileName(other, stepsOf(other) - 1);
                    },
                    questTravellers, children);
        }
        // Placed objects stand exactly where the description puts them and are not tested against
        // other spots. Their spots join the zones, so resources and props give way to them.
        if (step == stepsOf(k) - 1 && world.placements.count(k) != 0) {
          for (const Placement& placed : world.placements.at(k)) {
            children.push_back(Json{{"name", placed.templateName},
                                    {"position", {Round4(placed.dx), 0.0, Round4(placed.dz)}},
                                    {"prefab", placed.templateName}});
            zones.emplace_back(placed.dx, placed.dz);
          }
        }
        if (step == stepsOf(k) - 1 && world.resources.count(letter) != 0) {
          // Resources come before props, since the spots they take are what the props must avoid.
          // Both calls get the same tile seed.
          AddResources(world.resources.at(letter), TileSeed(world.id, k.first, k.second, step), world.tileRadius,
                       zones, children, taken);
        }
        if (step == stepsOf(k) - 1 && world.props.count(letter) != 0) {
          AddProps(world.props.at(letter), TileSeed(world.id, k.first, k.second, step), world.tileRadius, zones,
                   children, taken);
        }
        tile["children"] = children;
        tiles.push_back(tile);
      }
    }
    // A declared biome gets its group even when no cell uses its letter; its list of tiles is then
    // empty.
    biomeGroups.push_back(Json{
        {"name", biomeObject(letter)},
        {"components", Json::array({Json{{"type", "BiomeInfo"}, {"BiomeType", world.biomes.at(letter)}}})},
        {"children", tiles}});
  }

  // The reasons are tried from the broadest down: no tile of the biome is sold, the sold tiles end
  // before this ring, or tiles are sold that far but none takes this row. With rows for rings 1
  // and 4 and the farthest sold tile in ring 3, the second reason is given for the row of ring 4.
  for (const auto& [key, costs] : world.prices) {
    if (pricesAsked.count(key) != 0) continue;
    const std::string letter(1, key.first);
    const auto farthest = farthestSold.find(key.first);
    std::string why;
    if (farthest == farthestSold.end()) {
      why = "no tile of biome " + letter + " is bought";
    } else if (farthest->second < key.second) {
      why = "the tiles of biome " + letter + " that are bought reach ring " + std::to_string(farthest->second);
    } else {
      why = "its rings' tiles are open at start, opened by an event or priced by a farther row";
    }
    error = "line " + std::to_string(world.priceLines.at(key)) + ": the price of biome " + letter + " from ring " +
            std::to_string(key.second) + " is asked at no tile (" + why + ")";
    return std::nullopt;
  }

  // The asset below refers to the template by this name, so both must use the same string.
  const std::string templateName = "World_" + std::to_string(world.id);
  Json content;
  content["$comment"] = "Generated by apps/worldgen from the world's description; edit that, not this file.";
  content["templates"] = Json::array(
      {Json{{"name", templateName},
            {"components", Json::array({Json{{"type", "Map"},
                                             {"distancesBetweenTilesCenters",
                                              {Round4(world.distanceX), Round4(world.distanceZ)}}}})},
            {"children", biomeGroups}}});
  content["assets"] = Json::array({Json{
      {"type", "WorldData"}, {"name", world.name}, {"id", world.id}, {"map", {{"template", templateName}}}}});
  return content;
}

namespace {
// Indented like dump(2), but a value whose compact form is short stays on one line: a tile reads as a few
// lines, and a change to one unlock shows as a one-line diff.
void Print(const Json& value, int indent, std::string& out) {
  constexpr std::size_t kInlineWidth = 100;
  // The compact form is made again at each level on the way down, so a deeply nested value is
  // written out several times before it is printed.
  const std::string compact = value.dump();
  // Single values and empty containers stay on one line whatever their length. The width counts
  // the indentation but not a key in front: at indent 8 a value may take 92 characters, and its
  // key comes on top.
  if ((!value.is_object() && !value.is_array()) || value.empty() || compact.size() + indent <= kInlineWidth) {
    out += compact;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += value.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    // Only objects have keys; asking an array's iterator for one would throw. Passing the key
    // through Json puts it in quotes and escapes it.
    if (value.is_object()) out += Json(it.key()).dump() + ": ";
    Print(*it, indent + 2, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (value.is_object() ? "}" : "]");
}
}  // namespace

// Ends the text with a line break, which Print leaves out because it also writes nested values.
std::string Dump(const Json& content) {
  std::string out;
  Print(content, 0, out);
  return out + "\n";
}

}  // namespace worldgen
