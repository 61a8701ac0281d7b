// Registers the harvestable resources, the currency flights and the pools with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/resources/PoolData.h"

namespace pellora {

void RegisterResourcesContent(engine::content::TypeRegistry& registry);

// {"m_PoolObject": {"template": "Name"}, "m_WarmUp": true, "m_WarmupCount": 8}
bool ReadValue(const engine::content::Json& j, PoolData& out, engine::content::ReadContext& ctx);

}  // namespace pellora
