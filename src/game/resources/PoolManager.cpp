/*
 * Lends out instances of object templates and takes them back for reuse. Pools are keyed by
 * template address, and each built instance is recorded with its owning pool, so Release needs
 * nothing but the object. Spawn finds or creates the pool, skips items destroyed meanwhile, then
 * places and activates one; Release deactivates it, moves it under the pool root and gives it back
 * to its pool.
 */
#include "game/resources/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace pellora {

void PoolManager::Awake() {
  _poolTransform = &transform();
  for (const PoolData& data : m_PoolDatas) {
    if (data.m_PoolObject == nullptr) {
      engine::Log::Warning("[PoolManager] " + name() + " lists a pool without a template; skipped");
      continue;
    }
    // An entry not marked for warming still gets one instance here, so its pool is registered
    // before the first Spawn.
    WarmPool(*data.m_PoolObject, data.m_WarmUp ? data.m_WarmupCount : 1);
  }
}

engine::GameObject* PoolManager::CreateInstance(const engine::ObjectTemplate& objectTemplate) {
  engine::Transform& root = PoolTransform();
  // Without an injected container the scene builds the object directly; either way it is created
  // under the pool root.
  engine::GameObject* item = container_ != nullptr
                                     ? container_->Instantiate(objectTemplate, root.gameObject().scene(), &root.gameObject())
                                     : root.gameObject().scene().Instantiate(objectTemplate, &root.gameObject());
  if (item == nullptr) {
    engine::Log::Error("[PoolManager] could not build the template " + objectTemplate.name());
    return nullptr;
  }
  item->SetActive(false);
  return item;
}

PoolManager::Pool& PoolManager::WarmPool(const engine::ObjectTemplate& objectTemplate, int size) {
  if (Pool* existing = FindPool(objectTemplate)) {
    engine::Log::Warning("[PoolManager] the template " + objectTemplate.name() + " already has a pool");
    return *existing;
  }
  const engine::ObjectTemplate* key = &objectTemplate;
  // The pool starts empty and is warmed once it is in the map. The factory can run long after this
  // call and reads the template through its address, so the template must outlive the pool.
  auto pool = std::make_unique<Pool>(
      [this, key](Pool& owner) {
        engine::GameObject* item = CreateInstance(*key);
        if (item != nullptr) {
          _instanceLookup[item] = PooledInstance{engine::Ref<engine::GameObject>(item), &owner};
          _instances.push_back(item);
        }
        return item;
      },
      0);
  // Taken before the move empties the local pointer. It stays valid when the map grows, because
  // the map holds the pool through a unique_ptr.
  Pool& ref = *pool;
  _prefabLookup.emplace(key, std::move(pool));
  ref.Warm(size);
  return ref;
}

PoolManager::Pool* PoolManager::FindPool(const engine::ObjectTemplate& objectTemplate) const {
  auto it = _prefabLookup.find(&objectTemplate);
  return it == _prefabLookup.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolManager::Spawn(const engine::ObjectTemplate& objectTemplate) {
  return Spawn(objectTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
}

engine::GameObject* PoolManager::Spawn(const engine::ObjectTemplate& objectTemplate, const glm::vec3& position,
                                       const glm::quat& rotation) {
  Pool* pool = FindPool(objectTemplate);
  if (pool == nullptr) pool = &WarmPool(objectTemplate, 1);
  for (;;) {
    engine::GameObject* item = pool->GetItem();
    if (item == nullptr) {
      // A template that does not build: free the slot again so that retries do not grow the pool.
      pool->ReleaseItem(item);
      return nullptr;
    }
    // The item may already be destroyed, so its address serves only as a lookup key until the
    // record's reference shows that the object still exists.
    auto it = _instanceLookup.find(item);
    if (it == _instanceLookup.end() || !it->second.object) {
      // Destroyed by someone else (with an object it was parented to): its slot stays taken for good.
      engine::Log::Warning("[PoolManager] a pooled item of " + objectTemplate.name() +
                           " was destroyed outside the pool");
      if (it != _instanceLookup.end()) _instanceLookup.erase(it);
      std::erase(_instances, item);
      continue;
    }
    item->transform().SetPositionAndRotation(position, rotation);
    item->SetActive(true);
    return item;
  }
}

void PoolManager::Release(engine::GameObject& item) {
  item.SetActive(false);
  item.transform().SetParent(&PoolTransform(), true);
  auto it = _instanceLookup.find(&item);
  if (it != _instanceLookup.end() && it->second.object) {
    it->second.pool->ReleaseItem(&item);
    return;
  }
  engine::Log::Error("No pool contains the object: " + item.name());
  runtime().Destroy(&item);
}

void PoolManager::ReleaseAll() {
  for (engine::GameObject* item : _instances) {
    auto it = _instanceLookup.find(item);
    // Objects destroyed outside the pool stay in the list until Spawn meets them, so they are
    // skipped before the pointer is used.
    if (it == _instanceLookup.end() || !it->second.object) continue;
    item->SetActive(false);
    item->transform().SetParent(&PoolTransform(), true);
  }
  for (auto& [objectTemplate, pool] : _prefabLookup) pool->ReleaseAll();
}

}  // namespace pellora
