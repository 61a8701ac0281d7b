// Registers the facilities (converters, the tool workshop, loot bags, pickable objects and their slots)
// and their world-space buttons and gauges with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/facilities/LootBagData.h"
#include "game/facilities/MagicLootBagUI.h"
#include "game/save/CurrencyConversion.h"

namespace pellora {

bool ReadValue(const engine::content::Json& j, CurrencyConversion& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, LootBagData& out, engine::content::ReadContext& ctx);
bool ReadValue(const engine::content::Json& j, MagicLootBagItem& out, engine::content::ReadContext& ctx);

void RegisterFacilitiesContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
