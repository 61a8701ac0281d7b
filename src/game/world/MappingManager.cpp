#include "game/world/MappingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/MappedObject.h"

namespace pellora {

namespace {

// Halves go to the even neighbour (the default rounding mode), in double precision.
int RoundToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

MappingManager::MappingManager(float tileSize, float radiusDetection)
    : _tileSize(tileSize),
      _radiusDetection(radiusDetection) {
  if (!(tileSize > 0.0f) || !std::isfinite(tileSize)) {
    engine::Log::Error("[MappingManager] tileSize must be positive, got " + std::to_string(tileSize) +
                       "; using 1.");
    _tileSize = 1.0f;
  }
  _searchBuffer.reserve(32);
  _prevBuffer.reserve(32);
  _tempBuffer.reserve(32);
}

int MappingManager::ComputeKey(const glm::vec3& position) const {
  const int kx = RoundToEven(static_cast<double>(position.x) / static_cast<double>(_tileSize));
  const int kz = RoundToEven(static_cast<double>(position.z) / static_cast<double>(_tileSize));
  return ComputeKey(kx, kz);
}

int MappingManager::RegisterEntity(MappedObject& entity, const glm::vec3& position, int& firstKey) {
  _entities.push_back(&entity);
  const int index = static_cast<int>(_entities.size()) - 1;
  firstKey = ComputeKey(position);
  _entityIndices[firstKey].push_back(index);
  return index;
}

int MappingManager::UpdateEntity(int lastKey, const glm::vec3& position, int entityIndex) {
  const int key = ComputeKey(position);
  if (auto it = _entityIndices.find(lastKey); it != _entityIndices.end()) {
    std::erase(it->second, entityIndex);
    if (it->second.empty()) _entityIndices.erase(it);
  }
  // An index from before a Clear no longer names an entity: it is not filed again.
  if (entityIndex < 0 || entityIndex >= static_cast<int>(_entities.size()) ||
      _entities[static_cast<std::size_t>(entityIndex)] == nullptr) {
    engine::Log::Error("[MappingManager] UpdateEntity with unknown index=" + std::to_string(entityIndex) + ".");
    return key;
  }
  _entityIndices[key].push_back(entityIndex);
  return key;
}

void MappingManager::UnregisterEntity(int lastKey, int entityIndex) {
  if (auto it = _entityIndices.find(lastKey); it != _entityIndices.end()) {
    std::erase(it->second, entityIndex);
    if (it->second.empty()) _entityIndices.erase(it);
  }
  if (entityIndex < 0 || entityIndex >= static_cast<int>(_entities.size())) return;
  MappedObject*& slot = _entities[static_cast<std::size_t>(entityIndex)];
  if (slot == nullptr) return;
  std::erase(_prevBuffer, slot);
  // An entity dropped by a handler while Check runs is not announced afterwards.
  std::replace(_searchBuffer.begin(), _searchBuffer.end(), slot, static_cast<MappedObject*>(nullptr));
  std::replace(_tempBuffer.begin(), _tempBuffer.end(), slot, static_cast<MappedObject*>(nullptr));
  slot = nullptr;
}

int MappingManager::GetPassCount(float radius) const {
  const int passes = RoundToEven(static_cast<double>(radius) / static_cast<double>(_tileSize * _tileSize));
  return passes == 0 ? 1 : passes;
}

// A cell is visited when its square could hold an entity within `reach` of the query point. An entity
// filed under cell (i, j) lies at most half a cell from that cell's centre on each axis, so the test is the
// distance from the query point to the cell's square, and enough rings are scanned to cover `reach`
// whatever the ratio of reach to cell size (the rounded pass count alone covers less for large cells).
template <class Visit>
void MappingManager::ScanCells(const glm::vec3& position, float radiusValue, float reach, int layer,
                               Visit&& visit) const {
  const int ringsForReach = static_cast<int>(std::ceil(static_cast<double>(reach) / _tileSize));
  const int passes = std::max(GetPassCount(radiusValue), ringsForReach);
  const int cx = RoundToEven(static_cast<double>(position.x) / static_cast<double>(_tileSize));
  const int cz = RoundToEven(static_cast<double>(position.z) / static_cast<double>(_tileSize));
  // A point on a cell border may be filed on either side; the slack keeps float error from skipping it.
  const double halfCell = 0.5 * _tileSize * (1.0 + 1e-5);
  const double sqrReach = static_cast<double>(reach) * reach;
  for (int i = cx - passes; i <= cx + passes; ++i) {
    for (int j = cz - passes; j <= cz + passes; ++j) {
      const double dx = std::max(std::abs(position.x - static_cast<double>(_tileSize) * i) - halfCell, 0.0);
      const double dz = std::max(std::abs(position.z - static_cast<double>(_tileSize) * j) - halfCell, 0.0);
      if (dx * dx + dz * dz > sqrReach) continue;
      auto it = _entityIndices.find(ComputeKey(i, j));
      if (it == _entityIndices.end()) continue;
      for (int index : it->second) {
        if (index < 0 || index >= static_cast<int>(_entities.size())) continue;
        MappedObject* entity = _entities[static_cast<std::size_t>(index)];
        if (entity == nullptr) continue;
        if (layer != -1 && entity->gameObject().layer() != layer) continue;
        if (visit(*entity)) return;
      }
    }
  }
}

void MappingManager::FindEntities(const glm::vec3& position, float searchRadius,
                                  std::vector<MappedObject*>& results, int layer) const {
  results.clear();
  ScanCells(position, searchRadius, std::max(searchRadius, 0.0f), layer, [&](MappedObject& entity) {
    if (SqrDistance(entity.transform().position(), position) < entity.Radius * entity.Radius) {
      results.push_back(&entity);
    }
    return false;
  });
}

bool MappingManager::IsEntityPresent(const glm::vec3& position, float sqrRadius, int layer) const {
  bool found = false;
  const float reach = std::sqrt(std::max(sqrRadius, 0.0f));
  ScanCells(position, sqrRadius, reach, layer, [&](MappedObject& entity) {
    found = SqrDistance(entity.transform().position(), position) < sqrRadius;
    return found;
  });
  return found;
}

void MappingManager::Check(const glm::vec3& position) {
  FindEntities(position, _radiusDetection, _searchBuffer, -1);
  for (std::size_t i = 0; i < _searchBuffer.size(); ++i) {
    MappedObject* entity = _searchBuffer[i];
    if (entity == nullptr) continue;
    if (std::find(_prevBuffer.begin(), _prevBuffer.end(), entity) != _prevBuffer.end()) continue;
    _prevBuffer.push_back(entity);
    OnEnter(entity->gameObject());
  }
  _tempBuffer.clear();
  for (MappedObject* entity : _prevBuffer) {
    if (std::find(_searchBuffer.begin(), _searchBuffer.end(), entity) == _searchBuffer.end()) {
      _tempBuffer.push_back(entity);
    }
  }
  for (std::size_t i = 0; i < _tempBuffer.size(); ++i) {
    MappedObject* entity = _tempBuffer[i];
    if (entity == nullptr) continue;
    auto it = std::find(_prevBuffer.begin(), _prevBuffer.end(), entity);
    if (it == _prevBuffer.end()) continue;
    _prevBuffer.erase(it);
    OnExit(entity->gameObject());
  }
  _tempBuffer.clear();
}

void MappingManager::Clear() {
  _entities.clear();
  _entityIndices.clear();
  _searchBuffer.clear();
  _prevBuffer.clear();
  _tempBuffer.clear();
}

}  // namespace pellora
