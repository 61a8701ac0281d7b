// The scene's object pools, one per object template: labels, bubbles, currency icons and particle
// effects are spawned from here and released back instead of being created and destroyed during play.
// Idle instances wait, inactive, under the manager's own object. Instances are built through the scene's
// injection container so that they receive their services like any other scene object.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/di/Container.h"
#include "game/app/SingletonMB.h"
#include "game/resources/ObjectPool.h"
#include "game/resources/PoolData.h"
#include "game/world/IPoolManager.h"

namespace pellora {

class PoolManager : public SingletonMB<PoolManager>, public IPoolManager, public engine::di::Injectable {
 public:
  using Pool = ObjectPool<engine::GameObject*>;

  // Authored: the pools created when the manager is created.
  std::vector<PoolData> m_PoolDatas;

  void Inject(const engine::di::Container& container) override { container_ = &container; }

  // An active item of the template at the world origin with no rotation (none when the template
  // cannot be built). A template no pool knows gets a pool of one on the spot.
  engine::GameObject* Spawn(const engine::ObjectTemplate& objectTemplate);
  engine::GameObject* Spawn(const engine::ObjectTemplate& objectTemplate, const glm::vec3& position,
                            const glm::quat& rotation);
  // The same, answering the component T of the item (none when it has no such component).
  template <class T>
  T* Spawn(const engine::ObjectTemplate& objectTemplate) {
    engine::GameObject* item = Spawn(objectTemplate);
    return item != nullptr ? item->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Spawn(const engine::ObjectTemplate& objectTemplate, const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* item = Spawn(objectTemplate, position, rotation);
    return item != nullptr ? item->GetComponent<T>() : nullptr;
  }

  // Back to its pool, inactive under the pool root. An object that came from no pool is destroyed
  // (after an error line).
  void Release(engine::GameObject& item);
  void Release(engine::Component& component) { Release(component.gameObject()); }
  // Takes back every item ever lent.
  void ReleaseAll();
  void ReturnAllToPool() override { ReleaseAll(); }

  // Creates the template's pool with `size` instances; a template has one pool only (warming it again
  // answers the existing pool).
  Pool& WarmPool(const engine::ObjectTemplate& objectTemplate, int size);

  // The template's pool, none before its first use.
  Pool* FindPool(const engine::ObjectTemplate& objectTemplate) const;
  engine::Transform& PoolTransform() const { return _poolTransform != nullptr ? *_poolTransform : transform(); }

 protected:
  void Awake() override;

 private:
  struct PooledInstance {
    engine::Ref<engine::GameObject> object;
    Pool* pool = nullptr;
  };

  engine::GameObject* CreateInstance(const engine::ObjectTemplate& objectTemplate);

  const engine::di::Container* container_ = nullptr;
  engine::Transform* _poolTransform = nullptr;
  std::unordered_map<const engine::ObjectTemplate*, std::unique_ptr<Pool>> _prefabLookup;
  std::unordered_map<engine::GameObject*, PooledInstance> _instanceLookup;
  std::vector<engine::GameObject*> _instances;  // creation order, for ReleaseAll
};

}  // namespace pellora
