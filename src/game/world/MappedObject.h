// Base of the entities registered with the spatial hash (interactable areas, loot bags, upgrade zones):
// registering files the object's current position under its cell with a detection radius.
#pragma once

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace pellora {

class MappingManager;

class MappedObject : public engine::Component, public engine::di::Injectable {
 public:
  void Inject(const engine::di::Container& container) override;

  void RegisterMap(float radius);
  // Re-files the entity where it stands now; only while registered.
  void UpdateMap();
  void UnregisterMap();
  bool IsRegistered() const { return _registered; }

  float Radius = 0.0f;

 protected:
  MappingManager* _mapManager = nullptr;

 private:
  int _mapIndex = -1;
  int _lastMapKey = 0;
  bool _registered = false;
};

}  // namespace pellora
