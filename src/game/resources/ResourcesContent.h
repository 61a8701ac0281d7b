// Registers the harvestable resources, the currency flights and the pools with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/resources/PoolData.h"
#include "game/resources/ResourceStepsSO.h"

namespace pellora {

void RegisterResourcesContent(engine::content::TypeRegistry& registry);

// {"m_PoolObject": {"template": "Name"}, "m_WarmUp": true, "m_WarmupCount": 8}
bool ReadValue(const engine::content::Json& j, PoolData& out, engine::content::ReadContext& ctx);

// {"mesh": "TreeRound", "color": [r, g, b, a], "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]};
// only the mesh is required.
bool ReadValue(const engine::content::Json& j, ResourceStepsSO::StepMesh& out, engine::content::ReadContext& ctx);

}  // namespace pellora
