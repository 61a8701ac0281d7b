// The spatial hash of the world plane that tells the player's detection which zones contain the player:
// entities (MappedObject) are filed under grid cells of `tileSize`; Check compares this frame's answer with
// the last one and raises OnEnter / OnExit. Created by the game scene's composition root and cleared by the
// map manager when it replaces the world.
#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "game/world/IMappingManager.h"

namespace engine {
class GameObject;
}

namespace pellora {

class MappedObject;

class MappingManager final : public IMappingManager {
 public:
  static constexpr int MapComputationFactor = 10000;

  MappingManager(float tileSize, float radiusDetection);

  // Files the entity under the cell of `position`; returns its index (its identity until Clear).
  int RegisterEntity(MappedObject& entity, const glm::vec3& position, int& firstKey);
  // Re-files the entity under the cell of `position` (at the end of that cell's list); returns the key.
  int UpdateEntity(int lastKey, const glm::vec3& position, int entityIndex);
  // Forgets the entity; an entity the player is inside is dropped without OnExit.
  void UnregisterEntity(int lastKey, int entityIndex);

  // Once per frame with the player's position: OnEnter for entities newly containing it, then OnExit for
  // those that no longer do.
  void Check(const glm::vec3& position);
  // Entities whose own radius contains `position`, in scan order; layer -1 means any layer.
  void FindEntities(const glm::vec3& position, float searchRadius, std::vector<MappedObject*>& results,
                    int layer) const;
  bool IsEntityPresent(const glm::vec3& position, float sqrRadius, int layer) const;
  int GetPassCount(float radius) const;
  void Clear() override;

  int ComputeKey(const glm::vec3& position) const;
  static int ComputeKey(int x, int z) { return x * MapComputationFactor + z; }

  float TileSize() const { return _tileSize; }
  float RadiusDetection() const { return _radiusDetection; }

  engine::Event<engine::GameObject&> OnEnter;
  engine::Event<engine::GameObject&> OnExit;

 private:
  template <class Visit>
  void ScanCells(const glm::vec3& position, float radiusValue, float reach, int layer, Visit&& visit) const;

  std::vector<MappedObject*> _entities;
  std::unordered_map<int, std::vector<int>> _entityIndices;
  std::vector<MappedObject*> _searchBuffer;
  std::vector<MappedObject*> _prevBuffer;
  std::vector<MappedObject*> _tempBuffer;
  float _tileSize;
  float _radiusDetection;
};

}  // namespace pellora
