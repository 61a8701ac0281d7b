// What a world can earn, checked against what its prices ask. The content's templates and assets say
// what each thing yields (a resource's currency, a converter's output, a train circuit's load); a world
// earns the currencies of the resources it grows, of the trains it lays, and of the converters it places
// whose input it earns. A tile's price can only be paid with what grows, runs or stands on tiles that
// open before it: tiles open at start and those of a lower ring (fewer steps from the spawn). A price in
// anything else can never be paid there.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace worldgen {

struct WorldDescription;

struct Catalog {
  std::map<std::string, std::string> harvests;                          // resource template -> currency
  std::map<std::string, std::pair<std::string, std::string>> converters;  // converter template -> (in, out)
  std::map<std::string, std::string> trains;                            // upgrades asset -> the load's currency
};

// Reads the catalog from a content folder (templates/*.json, stations.json); nothing, with `error`, when
// the folder has no templates or a file cannot be read.
std::optional<Catalog> LoadCatalog(const std::string& contentDir, std::string& error);
// Adds what one content file holds to `catalog`.
void AddToCatalog(const nlohmann::json& file, Catalog& catalog);

// The currencies `world` earns from its tiles below ring `ring` (and those open at start); all of them
// when `ring` is negative.
std::set<std::string> Earnings(const WorldDescription& world, const Catalog& catalog, int ring = -1);
// False, with "line N: ..." in `error`, for the first price in a currency its tiles cannot earn by then.
bool CheckEarnings(const WorldDescription& world, const Catalog& catalog, std::string& error);

}  // namespace worldgen
