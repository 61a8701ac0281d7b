// A loaded scene: the root objects it owns, object creation and instantiation, and lookups by type.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {

class Runtime;

class Scene {
 public:
  Scene(Runtime& runtime, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& runtime() const { return runtime_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new object, active unless `active` is false, under `parent` or at the root.
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr, bool active = true);

  // Builds a template under `parent`; `beforeAwake` sees the whole tree before any Awake (injection).
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr,
                          const std::function<void(GameObject&)>& beforeAwake = {});

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // True from the moment the scene starts destroying everything in it: searches of the runtime skip it
  // (what is found there is about to go).
  bool unloading() const { return unloading_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& root : roots_) root->GetComponentsInChildren(out, includeInactive);
  }

 private:
  friend class GameObject;
  friend class Runtime;
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);
  void AttachRoot(std::unique_ptr<GameObject> root);
  void DestroyAll();

  Runtime& runtime_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool unloading_ = false;
};

}  // namespace engine
