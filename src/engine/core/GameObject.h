// A named node of a scene: tag, layer, active flag, a Transform, its components and its children.
// Objects own their components and their children; scenes own the root objects.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class GameObject;

// Told when an object's world pose (also through an ancestor) or its layer changes. Engine systems that
// cache per-object data (the physics world's collider bounds) watch instead of polling every object.
class ObjectChangeWatcher {
 public:
  virtual void OnObjectChanged(GameObject& object) = 0;

 protected:
  ~ObjectChangeWatcher() = default;
};

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  void SetTag(const std::string& tag) { tag_ = InternTag(tag); }
  bool CompareTag(const std::string& tag) const { return *tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    NotifyChanged();
  }

  void AddChangeWatcher(ObjectChangeWatcher* watcher) { watchers_.push_back(watcher); }
  void RemoveChangeWatcher(ObjectChangeWatcher* watcher) { std::erase(watchers_, watcher); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Enable and disable calls follow on every component whose state changes.
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  // Adds an already built component (the content loader builds them from their registered type).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
    }
  }
  // This object first, then its descendants depth-first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // Room for what a builder knows is coming (a template's objects), so that the lists grow once.
  void ReserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }
  void ReserveComponents(std::size_t count) { components_.reserve(components_.size() + count); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }
  void SetParentObject(GameObject* parent, bool worldPositionStays = true);

  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class Transform;

  void NotifyChanged() {
    for (std::size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnObjectChanged(*this);
  }
  void UpdateActiveInHierarchy(bool parentActive);
  void CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed);
  void BecameActive();
  void BecameInactive();
  void RunDestroyCallbacks();
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  void MoveToScene(Scene& scene);

  Scene* scene_;
  std::string name_;
  // Tags are few and shared by many objects: each object points at its tag's one copy.
  static const std::string* InternTag(const std::string& tag);
  const std::string* tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a scene under active ancestors
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<ObjectChangeWatcher*> watchers_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
