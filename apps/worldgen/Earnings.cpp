/*
 * Works out which currencies a world can yield and refuses a world where a price asks for one that
 * earlier tiles cannot yield. Content files are first reduced to a catalog from names to
 * currencies; it must be filled beforehand, because a name it lacks earns nothing. The check then
 * gives each reachable cell a ring, finds the price that applies there and compares it with the
 * earnings of the lower rings. Rings and earnings are worked out anew on each call, so no state is
 * shared.
 */
#include "Earnings.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <vector>

#include "HexSides.h"
#include "WorldGen.h"

namespace worldgen {

namespace {

std::string AssetName(const nlohmann::json& link) {
  if (!link.is_object()) return {};
  const auto it = link.find("asset");
  return it != link.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string AmountCurrency(const nlohmann::json& amount) {
  return amount.is_object() && amount.contains("currency") ? AssetName(amount["currency"]) : std::string();
}

using Key = std::pair<int, int>;

// When each cell opens at the soonest: 0 for the spawn and the tiles open at start, else its steps from
// the spawn through neighbouring cells; cells no path reaches are left out.
std::map<Key, int> Rings(const WorldDescription& world) {
  std::map<Key, int> ring;
  if (!world.spawn) return ring;
  std::set<Key> cells;
  for (const Cell& cell : world.cells) cells.insert({cell.x, cell.y});
  std::deque<Key> frontier{*world.spawn};
  ring[*world.spawn] = 0;
  // The queue makes the walk breadth first, so a cell is first reached by a shortest path and its
  // ring is not rewritten: a cell that touches both a ring 1 and a ring 2 cell gets 2.
  while (!frontier.empty()) {
    const Key at = frontier.front();
    frontier.pop_front();
    for (const auto& side : kSides) {
      const Key next{at.first + side.dx, at.second + side.dy};
      if (cells.count(next) != 0 && ring.count(next) == 0) {
        ring[next] = ring[at] + 1;
        frontier.push_back(next);
      }
    }
  }
  // Done after the walk, so an open tile does not shorten the way to those behind it: an open tile
  // at ring 3 becomes 0, while the next one out stays 4. An open tile that the walk did not reach
  // stays out.
  for (const Key& open : world.open) {
    if (ring.count(open) != 0) ring[open] = 0;
  }
  return ring;
}

}  // namespace

// Entries that lack the expected keys are passed over without an error, and a name met again
// replaces the earlier entry.
void AddToCatalog(const nlohmann::json& file, Catalog& catalog) {
  if (!file.is_object()) return;
  if (const auto templates = file.find("templates"); templates != file.end() && templates->is_array()) {
    for (const nlohmann::json& t : *templates) {
      if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("components")) continue;
      const std::string name = t["name"].get<std::string>();
      for (const nlohmann::json& c : t["components"]) {
        if (!c.is_object() || !c.contains("type")) continue;
        if (c["type"] == "Resource" && c.contains("m_Currency")) {
          const std::string currency = AssetName(c["m_Currency"]);
          if (!currency.empty()) catalog.harvests[name] = currency;
        } else if (c["type"] == "ResourceConverter" && c.contains("conversion") && c["conversion"].is_object()) {
          const nlohmann::json& conversion = c["conversion"];
          const std::string in = conversion.contains("input") ? AmountCurrency(conversion["input"]) : "";
          const std::string out = conversion.contains("output") ? AmountCurrency(conversion["output"]) : "";
          if (!in.empty() && !out.empty()) catalog.converters[name] = {in, out};
        }
      }
    }
  }
  if (const auto assets = file.find("assets"); assets != file.end() && assets->is_array()) {
    for (const nlohmann::json& a : *assets) {
      if (!a.is_object() || a.value("type", "") != "StationUpgradesSO" || !a.contains("name")) continue;
      if (!a.contains("m_TrackTrainReward") || !a["m_TrackTrainReward"].is_object()) continue;
      const nlohmann::json& reward = a["m_TrackTrainReward"];
      const std::string currency = reward.contains("m_Currency") ? AssetName(reward["m_Currency"]) : "";
      if (!currency.empty()) catalog.trains[a["name"].get<std::string>()] = currency;
    }
  }
}

std::optional<Catalog> LoadCatalog(const std::string& contentDir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path templates = fs::path(contentDir) / "templates";
  if (!fs::is_directory(templates, ec)) {
    error = "no content templates in " + templates.string();
    return std::nullopt;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(templates, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (fs::exists(fs::path(contentDir) / "stations.json", ec)) files.push_back(fs::path(contentDir) / "stations.json");
  Catalog catalog;
  for (const fs::path& path : files) {
    std::ifstream in(path);
    // The last argument turns exceptions off, so broken JSON and a file that did not open both
    // come back as a discarded value. One such file gives up the whole catalog.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    if (file.is_discarded()) {
      error = "cannot read the content file " + path.string();
      return std::nullopt;
    }
    AddToCatalog(file, catalog);
  }
  return catalog;
}

std::set<std::string> Earnings(const WorldDescription& world, const Catalog& catalog, int ring) {
  const std::map<Key, int> rings = Rings(world);
  // The comparison is strict: for ring 2, cells of rings 0 and 1 count and those of ring 2 do not.
  // A negative ring admits every cell in the map, and a cell missing from it is refused either
  // way.
  auto before = [&](const Key& cell) {
    const auto it = rings.find(cell);
    return it != rings.end() && (ring < 0 || it->second < ring);
  };
  std::set<char> lettersBefore;
  for (const Cell& cell : world.cells) {
    if (before({cell.x, cell.y})) lettersBefore.insert(cell.biome);
  }
  std::set<std::string> earned;
  auto harvest = [&](const std::string& templateName) {
    const auto it = catalog.harvests.find(templateName);
    if (it != catalog.harvests.end()) earned.insert(it->second);
  };
  // One open cell of a biome is enough for all the resources listed under its letter.
  for (const auto& [letter, placements] : world.resources) {
    if (lettersBefore.count(letter) == 0) continue;
    for (const ResourcePlacement& placement : placements) harvest(placement.templateName);
  }
  for (const auto& [cell, placements] : world.placements) {
    if (!before(cell)) continue;
    for (const Placement& placement : placements) harvest(placement.templateName);
  }
  for (const TrackCircuit& circuit : world.circuits) {
    const auto it = catalog.trains.find(circuit.upgrades);
    // A train runs once its whole circuit is open.
    const bool laid = std::all_of(circuit.cells.begin(), circuit.cells.end(), before);
    if (circuit.train && laid && it != catalog.trains.end()) earned.insert(it->second);
  }
  // Converters chain (wood to planks, planks to coins): repeat until nothing new comes out.
  for (bool grew = true; grew;) {
    grew = false;
    for (const FacilityPlacement& facility : world.facilities.facilities) {
      if (facility.kind != "converter" || !before(facility.cell)) continue;
      const auto it = catalog.converters.find(facility.templateName);
      if (it == catalog.converters.end() || earned.count(it->second.first) == 0) continue;
      // The insert stands left of || so that it still runs once grew is true. If planks to coins
      // is listed before wood to planks, the first pass adds planks, the second coins and the
      // third nothing, which ends the loop.
      grew = earned.insert(it->second.second).second || grew;
    }
  }
  return earned;
}

bool CheckEarnings(const WorldDescription& world, const Catalog& catalog, std::string& error) {
  const std::map<Key, int> rings = Rings(world);
  const std::set<std::string> all = Earnings(world, catalog);
  // The price each closed cell pays: its biome's price of the highest first ring up to its own.
  for (const Cell& cell : world.cells) {
    const auto at = rings.find({cell.x, cell.y});
    // Ring 0 is open from the start and pays nothing; cells the walk did not reach are not judged
    // here.
    if (at == rings.end() || at->second == 0) continue;
    const std::pair<char, int>* key = nullptr;
    // With prices for this biome at rings 1 and 4, a cell at ring 3 takes the first and a cell at
    // ring 4 the second. The pointer refers to a key inside world.prices, so it stays valid after
    // the loop.
    for (const auto& [k, costs] : world.prices) {
      if (k.first == cell.biome && k.second <= at->second && (key == nullptr || k.second > key->second)) key = &k;
    }
    if (key == nullptr) continue;  // Build names a missing price
    // Passing the cell's own ring leaves out the cell itself and its ring mates, so a tile is not
    // paid for with its own yield.
    const std::set<std::string> earned = Earnings(world, catalog, at->second);
    for (const Cost& cost : world.prices.at(*key)) {
      if (earned.count(cost.currency) != 0) continue;
      const auto line = world.priceLines.find(*key);
      const std::string where = "line " + std::to_string(line != world.priceLines.end() ? line->second : 0) +
                                ": the price asks for " + cost.currency;
      if (all.count(cost.currency) == 0) {
        std::string what;
        for (const std::string& currency : all) what += (what.empty() ? "" : ", ") + currency;
        error = where + ", which nothing in this world earns (it earns " + (what.empty() ? "nothing" : what) + ")";
      } else {
        error = where + " at tile " + std::to_string(cell.x) + " " + std::to_string(cell.y) + " (ring " +
                std::to_string(at->second) + "), before anything that earns it is open";
      }
      return false;
    }
  }
  return true;
}

}  // namespace worldgen
