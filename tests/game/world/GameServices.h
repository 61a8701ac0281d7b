// What the fixtures of the subsystems above the map share: loading their content texts, and the game
// scene's services over that content (game data, currencies, the spatial index, the map manager) made
// anew and bound in a fresh container, as a restart of the game scene over the same data folder does.
// A fixture keeps the services as its own members, by these names, so that it decides the order they
// are destroyed in; it binds its own recorders (events, ads, haptics) after these.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldData.h"

namespace world_test {

// Loads each text as "<prefix><index>.json"; what the loader refused, file by file (empty when all loaded).
inline std::string LoadTexts(engine::content::ContentDatabase& content, const std::vector<std::string>& texts,
                             const std::string& prefix) {
  std::string errors;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string error;
    if (!content.LoadText(texts[i], prefix + std::to_string(i) + ".json", &error)) errors += error;
  }
  return errors;
}

// Makes `f`'s container, game data, currency manager, spatial index and map manager anew over `f.content`,
// hosted by `f.host`, and binds the four services. The map, if any, must be destroyed first.
template <class Fixture>
void RebuildGameServices(Fixture& f) {
  f.container = std::make_unique<engine::di::Container>();
  f.mapManager.reset();
  f.currencyManager.reset();
  f.gameDataManager = std::make_unique<pellora::GameDataManager>();
  f.currencyManager =
      std::make_unique<pellora::CurrencyManager>(f.content.template AssetsOfType<pellora::CurrencySOImpl>());
  f.mapping = std::make_unique<pellora::MappingManager>(10.0f, 1.0f);
  f.mapManager =
      std::make_unique<pellora::MapManager>(*f.container, *f.gameDataManager, *f.mapping,
                                            f.content.template AssetsOfType<pellora::WorldData>(), *f.host);
  f.container->template BindInstance<pellora::GameDataManager>(*f.gameDataManager);
  f.container->template BindInstance<pellora::MapManager>(*f.mapManager);
  f.container->template BindInstance<pellora::CurrencyManager>(*f.currencyManager);
  f.container->template BindInstance<pellora::MappingManager>(*f.mapping);
}

}  // namespace world_test
