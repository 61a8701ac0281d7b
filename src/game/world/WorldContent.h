// Registers the types of the world map (and the currencies it prices with) with the content loader, so
// that map templates, the biome table, worlds and currencies can be authored in content files. Also
// declares the readers of the authored records nested in those types (unlock data, currency amounts ...).
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/save/CurrencyAmount.h"
#include "game/save/CurrencyObjective.h"
#include "game/world/BiomeData.h"
#include "game/world/BiomeType.h"
#include "game/world/EDirectionHexa.h"
#include "game/world/EDirectionSquare.h"
#include "game/world/ENextZoneUnlock.h"
#include "game/world/ETrackShapeType.h"
#include "game/world/ETypeTile.h"
#include "game/world/TileModel.h"
#include "game/world/TileStepEvolution.h"
#include "game/world/TileToUnlockData.h"
#include "game/world/ETileType.h"
#include "game/world/TypeTile.h"
#include "game/world/UnlockData.h"

namespace engine::content {

// Maps the authored words to biomes. The specialisation has to be visible before any code
// instantiates the enum's reader, which is why it sits in this header beside the readers that need
// it. Each word is paired with its enumerator by name, so reordering the enum does not disturb
// authored files; a new biome needs a new pair here to be authorable.
template <>
struct EnumNames<pellora::BiomeType> {
  // A static constexpr member is implicitly inline, so this header can be included from many
  // source files without duplicate definitions. The spelling is the contract with content:
  // Chocolat is written without a final e.
  static constexpr std::pair<const char*, pellora::BiomeType> values[] = {
      {"Forest", pellora::BiomeType::Forest}, {"Sand", pellora::BiomeType::Sand},
      {"Snow", pellora::BiomeType::Snow},     {"Western", pellora::BiomeType::Western},
      {"Island", pellora::BiomeType::Island}, {"Chocolat", pellora::BiomeType::Chocolat},
      {"Cake", pellora::BiomeType::Cake},     {"Burger", pellora::BiomeType::Burger},
      {"Fruit", pellora::BiomeType::Fruit},   {"Candy", pellora::BiomeType::Candy},
      {"Hub", pellora::BiomeType::Hub},       {"Greenland", pellora::BiomeType::Greenland},
      {"Jungle", pellora::BiomeType::Jungle}, {"Swamp", pellora::BiomeType::Swamp},
  };
};

// Six directions with no plain TOP or BOTTOM: a hexagonal tile's upper and lower neighbours are
// split into a left and a right one. Along a row, going from cell 0 0 to cell 2 0 is RIGHT.
template <>
struct EnumNames<pellora::EDirectionHexa> {
  static constexpr std::pair<const char*, pellora::EDirectionHexa> values[] = {
      {"TOP_LEFT", pellora::EDirectionHexa::TOP_LEFT},
      {"TOP_RIGHT", pellora::EDirectionHexa::TOP_RIGHT},
      {"LEFT", pellora::EDirectionHexa::LEFT},
      {"RIGHT", pellora::EDirectionHexa::RIGHT},
      {"BOTTOM_LEFT", pellora::EDirectionHexa::BOTTOM_LEFT},
      {"BOTTOM_RIGHT", pellora::EDirectionHexa::BOTTOM_RIGHT},
  };
};

// LEFT and RIGHT are spelled as in the hexagonal table, but they resolve to a different enum; the
// tile's type decides which table is consulted.
template <>
struct EnumNames<pellora::EDirectionSquare> {
  static constexpr std::pair<const char*, pellora::EDirectionSquare> values[] = {
      {"TOP", pellora::EDirectionSquare::TOP},
      {"LEFT", pellora::EDirectionSquare::LEFT},
      {"RIGHT", pellora::EDirectionSquare::RIGHT},
      {"BOTTOM", pellora::EDirectionSquare::BOTTOM},
  };
};

// Words for the m_TypeTile field of a TypeTile record, not to be confused with ETileType below,
// which has a similar name and serves m_TileType.
template <>
struct EnumNames<pellora::ETypeTile> {
  static constexpr std::pair<const char*, pellora::ETypeTile> values[] = {
      {"Basic", pellora::ETypeTile::Basic},
      {"Deck", pellora::ETypeTile::Deck},
      {"Bridge", pellora::ETypeTile::Bridge},
      {"Custom", pellora::ETypeTile::Custom},
  };
};

// Words for the m_TileType field, which TileHexa and TileSquare both declare as Optional.
template <>
struct EnumNames<pellora::ETileType> {
  static constexpr std::pair<const char*, pellora::ETileType> values[] = {
      {"FIRST_TILE", pellora::ETileType::FIRST_TILE},
      {"DISCOVER_BIOME", pellora::ETileType::DISCOVER_BIOME},
      {"END_WORLD", pellora::ETileType::END_WORLD},
  };
};

// SELF is what a zone record starts with. CUSTOM goes together with m_CustomTile, which is null
// unless the record names a tile.
template <>
struct EnumNames<pellora::ENextZoneUnlock> {
  static constexpr std::pair<const char*, pellora::ENextZoneUnlock> values[] = {
      {"SELF", pellora::ENextZoneUnlock::SELF},
      {"CUSTOM", pellora::ENextZoneUnlock::CUSTOM},
  };
};

// Words for the m_TrackShapeType field of the TileModelData records. NONE is an ordinary entry and
// has to be written out, since that field is not Optional.
template <>
struct EnumNames<pellora::ETrackShapeType> {
  static constexpr std::pair<const char*, pellora::ETrackShapeType> values[] = {
      {"FORWARD", pellora::ETrackShapeType::FORWARD},
      {"TURN_LEFT", pellora::ETrackShapeType::TURN_LEFT},
      {"TURN_RIGHT", pellora::ETrackShapeType::TURN_RIGHT},
      {"SEMI", pellora::ETrackShapeType::SEMI},
      {"TURN_QUICK", pellora::ETrackShapeType::TURN_QUICK},
      {"QUARTER", pellora::ETrackShapeType::QUARTER},
      {"NONE", pellora::ETrackShapeType::NONE},
  };
};

}  // namespace engine::content

namespace pellora {

// Readers of the authored records, found by the loader's generic readers (lists) through their namespace.
bool ReadValue(const engine::content::Json& j, CurrencyAmount& out, engine::content::ReadContext& ctx);
// These overloads must stay in the namespace of the record types: argument-dependent lookup from
// the generic list readers finds them there, and moving one elsewhere would hide it.
bool ReadValue(const engine::content::Json& j, CurrencyObjective& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, BiomeData& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, TypeTile& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, TileToUnlockData& out, engine::content::ReadContext& ctx);
// One overload per direction enum, because the two instantiations of the template are unrelated
// types.
bool ReadValue(const engine::content::Json& j, UnlockZoneData<EDirectionHexa>& out,
               engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, UnlockZoneData<EDirectionSquare>& out,
               engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, UnlockData<EDirectionHexa>& out,
               engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, UnlockData<EDirectionSquare>& out,
               engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, TileStepInfo& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, TileModelData& out, engine::content::ReadContext& ctx);

// The world's components and assets, and the engine's colliders that tiles are made of.
void RegisterWorldContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
