/*
 * Owns root objects and, through them, whole trees. Objects enter at CreateGameObject, or through
 * Instantiate, which has a template build them inactive, lets the caller inject them and only then
 * activates the root. DetachRoot and AttachRoot pass ownership out and in when the runtime moves
 * or destroys a root.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

GameObject* FunctionTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive) const {
  GameObject* root = scene.CreateGameObject(name_, parent, false);
  rootActive = true;
  if (fill_) fill_(*root);
  return root;
}

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

void Scene::DestroyAll() {
  unloading_ = true;
  // The size is read again on each turn because callbacks may add roots. The callbacks of all
  // roots run before the clear below frees them, so one root's callbacks can still reach another's
  // objects.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunDestroyCallbacks();
  roots_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent, bool active) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->activeSelf_ = active;
  if (parent != nullptr) {
    raw->parent_ = parent;
    // The parent's scene may differ from this one, and the child follows the parent.
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(object));
    raw->activeInHierarchy_ = active && parent->activeInHierarchy_;
  } else {
    roots_.push_back(std::move(object));
    raw->activeInHierarchy_ = active;
  }
  return raw;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent,
                               const std::function<void(GameObject&)>& beforeAwake) {
  bool rootActive = true;
  GameObject* root = objectTemplate.Build(parent != nullptr ? parent->scene() : *this, parent, rootActive);
  if (root == nullptr) return nullptr;
  if (beforeAwake) {
    try {
      beforeAwake(*root);
    } catch (...) {
      // A failed injection leaves nothing half-built behind.
      runtime_.DestroyImmediate(root);
      throw;
    }
  }
  root->SetActive(rootActive);
  return root;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::AttachRoot(std::unique_ptr<GameObject> root) {
  // The root must not be null here, so callers check the result of DetachRoot, which is null for
  // an object that is not a root of that scene.
  root->parent_ = nullptr;
  root->MoveToScene(*this);
  roots_.push_back(std::move(root));
}

}  // namespace engine
