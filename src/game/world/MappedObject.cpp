/*
 * Keeps an entity's entry in the spatial hash in step with its transform. RegisterMap obtains an
 * index and a cell key, which UpdateMap and UnregisterMap hand back to find the entry again; both
 * do nothing before registration.
 */
#include "game/world/MappedObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/world/MappingManager.h"

namespace pellora {

void MappedObject::Inject(const engine::di::Container& container) {
  _mapManager = container.TryResolve<MappingManager>();
  if (_mapManager == nullptr) {
    engine::Log::Error("[MappedObject] No MappingManager is bound: '" + gameObject().name() +
                       "' will not be detected.");
  }
}

void MappedObject::RegisterMap(float radius) {
  if (_registered) return;
  if (_mapManager == nullptr) {
    engine::Log::Error("[MappedObject] '" + gameObject().name() + "' cannot register without a MappingManager.");
    return;
  }
  _registered = true;
  Radius = radius;
  _mapIndex = _mapManager->RegisterEntity(*this, transform().position(), _lastMapKey);
}

void MappedObject::UpdateMap() {
  if (!_registered || _mapManager == nullptr) return;
  // The new key must replace the old one, since the next update or unregister removes the index
  // from the cell stored under it.
  _lastMapKey = _mapManager->UpdateEntity(_lastMapKey, transform().position(), _mapIndex);
}

void MappedObject::UnregisterMap() {
  if (!_registered) return;
  _registered = false;
  if (_mapManager != nullptr) _mapManager->UnregisterEntity(_lastMapKey, _mapIndex);
}

}  // namespace pellora
