// The dependency-injection container. Services are constructed by hand in the composition roots and bound
// as single instances under one or several contract types; components receive them when their object tree
// is injected (scene objects before the scene starts, templates when instantiated through the container),
// always before their Awake. A child scope sees every binding of its parent.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class ObjectTemplate;
}  // namespace engine

namespace engine::di {

// A missing binding or a bad composition: stops the composition root that met it.
class CompositionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The readable name of a type, for messages.
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

class Container;

// Implemented by components that receive services; called once per injection, before Awake.
class Injectable {
 public:
  virtual ~Injectable() = default;
  virtual void Inject(const Container& container) = 0;
};

class Container {
 public:
  explicit Container(const Container* parent = nullptr) : parent_(parent) {}
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  const Container* parent() const { return parent_; }

  // Binds `instance` (owned elsewhere, living at least as long as the container) under T and every
  // listed contract type. Binding a contract twice in one scope is an error.
  template <class T, class... Contracts>
  T& BindInstance(T& instance) {
    Add(typeid(T), static_cast<void*>(&instance));
    (Add(typeid(Contracts), static_cast<void*>(static_cast<Contracts*>(&instance))), ...);
    return instance;
  }

  // The same, and the container owns the instance: destroyed with the scope, newest first.
  template <class T, class... Contracts>
  T& BindOwned(std::unique_ptr<T> instance) {
    T& ref = *instance;
    BindInstance<T, Contracts...>(ref);
    owned_.push_back(std::shared_ptr<void>(std::move(instance)));
    return ref;
  }

  // The same for an instance shared with its creator (a configuration record). Resolvable as T and, with
  // its ownership, through ResolveShared<T>.
  template <class T>
  void BindShared(std::shared_ptr<T> instance) {
    Add(typeid(T), const_cast<void*>(static_cast<const void*>(instance.get())));
    shared_[std::type_index(typeid(T))] = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(instance));
  }

  template <class T>
  std::shared_ptr<T> ResolveShared() const {
    for (const Container* c = this; c != nullptr; c = c->parent_) {
      auto it = c->shared_.find(std::type_index(typeid(T)));
      if (it != c->shared_.end()) return std::static_pointer_cast<T>(it->second);
    }
    throw CompositionError("Missing shared binding for " + TypeName<T>());
  }

  template <class T>
  T* TryResolve() const {
    for (const Container* c = this; c != nullptr; c = c->parent_) {
      auto it = c->bindings_.find(std::type_index(typeid(T)));
      if (it != c->bindings_.end()) return static_cast<T*>(it->second);
    }
    return nullptr;
  }

  // Fails loudly: a missing binding throws CompositionError naming the type.
  template <class T>
  T& Resolve() const {
    if (T* found = TryResolve<T>()) return *found;
    throw CompositionError("Missing binding for " + TypeName<T>() + " (no single instance is bound under it)");
  }

  template <class T>
  bool HasBinding() const {
    return TryResolve<T>() != nullptr;
  }

  // Injects every component of the tree (inactive ones included) that is Injectable.
  void InjectGameObject(GameObject& root) const;
  void InjectScene(const Scene& scene) const;

  // Builds a template under `parent` (or at the scene root), injects it, then activates it.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Scene& scene, GameObject* parent = nullptr) const;

 private:
  void Add(const std::type_info& type, void* instance);

  const Container* parent_;
  std::unordered_map<std::type_index, void*> bindings_;
  std::vector<std::shared_ptr<void>> owned_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace engine::di
