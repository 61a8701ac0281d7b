// A small per-template pool of components for prototypes: instances wait in an "In Pool" group and are
// moved to a "Picked" group while in use, both under a group named after the template on the host.
// The game's own objects use PoolManager; this one is kept for prototype scenes.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"

namespace pellora {

template <class T>
using PoolEvent = engine::Event<T*>;

template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual const engine::ObjectTemplate& Template() const = 0;
  virtual void Init() = 0;
  virtual T* Pick() = 0;
  virtual void Return(T* instance) = 0;
  virtual void ReturnDelayed(T* instance, float delay) = 0;
  virtual void ReturnAll() = 0;
  virtual void Clear() = 0;
};

// Each instance is either idle in _pool or lent in _picked, and its parent group and active state
// follow that. Return and PickInternal move it between the two.
template <class T>
class PoolImpl final : public IPool<T> {
  static_assert(std::is_base_of_v<engine::Component, T>);

 public:
  // Both the template and the host are required.
  PoolImpl(const engine::ObjectTemplate* objectTemplate, int numberToInstantiate, engine::Component* parent)
      : NumberToInstantiate(numberToInstantiate), _template(objectTemplate), _parent(parent) {
    if (objectTemplate == nullptr) throw std::invalid_argument("PoolImpl needs a template");
    if (parent == nullptr) throw std::invalid_argument("PoolImpl needs a host component");
    Init();
  }
  // Tells delayed returns still waiting on the host that the pool is gone.
  ~PoolImpl() override { *alive_ = false; }
  PoolImpl(const PoolImpl&) = delete;
  PoolImpl& operator=(const PoolImpl&) = delete;

  PoolEvent<T> OnObjectPicked;
  PoolEvent<T> OnObjectReturned;
  int NumberToInstantiate = 0;

  const engine::ObjectTemplate& Template() const override { return *_template; }
  bool IsInit() const { return _isInit; }
  int IdleCount() const { return static_cast<int>(_pool.size()); }
  const std::vector<T*>& Picked() const { return _picked; }
  engine::GameObject* PoolParent() const { return _poolParent.Get(); }
  engine::GameObject* PickedParent() const { return _pickedParent.Get(); }
  engine::GameObject* InPoolParent() const { return _inPoolParent.Get(); }

  // Runs from the constructor, and again from Pick after Clear. Calling it on a pool that is
  // already set up throws.
  void Init() override {
    if (_isInit) throw std::logic_error(engine::di::TypeName<PoolImpl>() + " Pool is already Init");
    engine::Scene& scene = _parent->gameObject().scene();
    const std::string& name = _template->name();
    _poolParent = scene.CreateGameObject(name + " Pool", &_parent->gameObject());
    _pickedParent = scene.CreateGameObject("Picked " + name, _poolParent.Get());
    _inPoolParent = scene.CreateGameObject("In Pool " + name, _poolParent.Get());
    _pool.clear();
    _picked.clear();
    // All instances are picked before any is returned. With NumberToInstantiate at 3, returning
    // each one at once would let the next pick reuse it, and only one would be built.
    std::vector<T*> filled;
    for (int i = 0; i < NumberToInstantiate; ++i) {
      // PickInternal is used because Pick would call Init again while _isInit is still false. A
      // failed build is skipped, so the pool may start smaller.
      if (T* instance = PickInternal()) filled.push_back(instance);
    }
    for (T* instance : filled) Return(instance);
    _isInit = true;
  }

  T* Pick() override {
    if (!_isInit) Init();
    return PickInternal();
  }

  void Return(T* instance) override {
    if (instance == nullptr) return;
    auto it = std::find(_picked.begin(), _picked.end(), instance);
    if (it == _picked.end()) return;  // already idle (or never lent by this pool)
    // Returned to the back while picks take the front, so the longest idle instance is lent first:
    // return A then B, and the next pick gives A.
    _pool.push_back(instance);
    _picked.erase(it);
    instance->transform().SetParent(&_inPoolParent->transform(), true);
    instance->gameObject().SetActive(false);
    // Raised last, when the instance is already idle and inactive.
    OnObjectReturned.Invoke(instance);
  }

  // Ignores an instance that is not lent now. The wait runs on the host component, and Return
  // checks again afterwards, so one returned in the meantime is left alone.
  void ReturnDelayed(T* instance, float delay) override {
    if (instance == nullptr || std::find(_picked.begin(), _picked.end(), instance) == _picked.end()) return;
    _parent->StartSequence(ReturnAfter(this, alive_, engine::Ref<T>(instance), delay));
  }

  // Last picked first.
  void ReturnAll() override {
    while (!_picked.empty()) Return(_picked.back());
  }

  void Clear() override {
    // Lent instances come back first, so OnObjectReturned is raised for each before the groups are
    // destroyed.
    ReturnAll();
    if (engine::GameObject* group = _poolParent.Get()) group->scene().runtime().Destroy(group);
    _poolParent.Reset();
    _pickedParent.Reset();
    _inPoolParent.Reset();
    _pool.clear();
    _picked.clear();
    // Lets the next Pick rebuild the groups and warm the pool again.
    _isInit = false;
  }

 private:
  // Static, with its own copy of the shared flag, so it can resume after the pool is destroyed;
  // self is used only while the flag is true.
  static engine::Sequence ReturnAfter(PoolImpl* self, std::shared_ptr<bool> alive, engine::Ref<T> instance,
                                      float delay) {
    co_await engine::Wait(delay);
    if (*alive && instance) self->Return(instance.Get());
  }

  T* PickInternal() {
    T* instance = nullptr;
    while (instance == nullptr && !_pool.empty()) {
      instance = _pool.front();
      _pool.pop_front();
    }
    // An empty pool grows by one instance; there is no upper limit.
    if (instance == nullptr) {
      engine::Scene& scene = _parent->gameObject().scene();
      engine::GameObject* root = scene.Instantiate(*_template, _pickedParent.Get());
      if (root == nullptr) return nullptr;
      root->SetName(_template->name() + " instance");
      instance = root->GetComponent<T>();
      if (instance == nullptr) {
        engine::Log::Error("[PoolImpl] the template " + _template->name() + " lacks the pooled component");
        scene.runtime().Destroy(root);
        // Nothing was added to _picked yet, so a failed pick leaves the pool as it was and the
        // caller gets null.
        return nullptr;
      }
    }
    _picked.push_back(instance);
    instance->transform().SetParent(&_pickedParent->transform(), true);
    instance->gameObject().SetActive(true);
    OnObjectPicked.Invoke(instance);
    return instance;
  }

  // The template and host are not owned, and later picks still use both.
  const engine::ObjectTemplate* _template;
  engine::Component* _parent;
  engine::Ref<engine::GameObject> _poolParent;
  engine::Ref<engine::GameObject> _pickedParent;
  engine::Ref<engine::GameObject> _inPoolParent;
  std::deque<T*> _pool;
  // Kept in lending order, which ReturnAll walks from the back.
  std::vector<T*> _picked;
  bool _isInit = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pellora
