#include "engine/core/GameObject.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Activation collects the changed subtree as plain pointers (a world's activation covers hundreds of
// thousands of objects; a weak handle each would cost an allocation each). An Awake or OnEnable may
// destroy objects of that list at once: while any activation runs (to the depth below), destroyed
// objects are noted here and skipped.
thread_local std::size_t g_activationDepth = 0;
thread_local std::unordered_set<const GameObject*> g_destroyedDuringActivation;

bool DestroyedDuringActivation(const GameObject* object) {
  return !g_destroyedDuringActivation.empty() && g_destroyedDuringActivation.count(object) != 0;
}
}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), tag_(InternTag("Untagged")), transform_(*this) {}

const std::string* GameObject::InternTag(const std::string& tag) {
  static std::mutex mutex;
  static std::unordered_set<std::string> tags;  // never shrinks: an object may point at any of them
  static const std::string* const untagged = [] {
    std::lock_guard<std::mutex> lock(mutex);
    return &*tags.insert("Untagged").first;
  }();
  if (tag == *untagged) return untagged;
  std::lock_guard<std::mutex> lock(mutex);
  return &*tags.insert(tag).first;
}

GameObject::~GameObject() {
  if (g_activationDepth > 0) g_destroyedDuringActivation.insert(this);
  // Children and components go with their owner; callbacks ran before (RunDestroyCallbacks).
  children_.clear();
  for (auto& c : components_) {
    if (!c->destroyed_) scene_->runtime().Unregister(*c);
  }
  components_.clear();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      scene_->runtime().Register(*raw);
      raw->OnEnable();
      scene_->runtime().QueueStart(*raw);
    }
  }
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ != nullptr ? parent_->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  // The whole subtree changes state first, then its components are told, parents before children: an
  // Awake or OnEnable that looks at its children sees them as they now are. A leaf (pooled labels and
  // icons, activated often) needs no list.
  if (children_.empty()) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
      BecameActive();
    } else {
      BecameInactive();
    }
    return;
  }
  // The lists are kept from one change to the next, one per depth (an Awake may activate other objects
  // while the outer list is walked); a deque keeps the outer lists in place when a deeper one is added.
  static thread_local std::deque<std::vector<GameObject*>> lists;
  if (lists.size() <= g_activationDepth) lists.emplace_back();
  std::vector<GameObject*>& changed = lists[g_activationDepth];
  struct Level {
    std::vector<GameObject*>& list;
    ~Level() {
      list.clear();
      if (--g_activationDepth == 0) g_destroyedDuringActivation.clear();
    }
  } level{changed};
  ++g_activationDepth;
  changed.clear();
  CollectActivityChanges(parentActive, changed);
  for (GameObject* object : changed) {
    if (DestroyedDuringActivation(object) || object->destroyed_) continue;
    if (object->activeInHierarchy_) {
      object->BecameActive();
    } else {
      object->BecameInactive();
    }
  }
}

void GameObject::CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  if (now == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (const auto& child : children_) child->CollectActivityChanges(now, changed);
}

void GameObject::BecameActive() {
  Runtime& runtime = scene_->runtime();
  // Index loop: an Awake may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!activeInHierarchy_) return;  // the Awake deactivated us
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      runtime.Register(*c);
      c->OnEnable();
      if (!c->started_) runtime.QueueStart(*c);
      if (!activeInHierarchy_) return;
    }
  }
}

void GameObject::BecameInactive() {
  Runtime& runtime = scene_->runtime();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Deactivating an object ends the sequences its components host, as engines do.
    if (c->firstSequence_ != nullptr) runtime.scheduler().StopAll(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      runtime.Unregister(*c);
      c->OnDisable();
    }
  }
}

void GameObject::RunDestroyCallbacks() {
  if (destroyed_) return;
  // Disable the whole tree first, then tell every component, parents before children.
  if (activeInHierarchy_) {
    activeSelf_ = false;
    UpdateActiveInHierarchy(false);
  }
  destroyed_ = true;
  MarkDead();
  Runtime& runtime = scene_->runtime();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if (c->firstSequence_ != nullptr) runtime.scheduler().StopAll(*c);
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    runtime.Unregister(*c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyCallbacks();
}

void GameObject::MoveToScene(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->MoveToScene(scene);
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::SetParentObject(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // never under our own descendant
  }
  glm::vec3 worldPos = transform_.position();
  glm::quat worldRot = transform_.rotation();
  glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<GameObject> self = parent_ != nullptr ? parent_->DetachChild(this) : scene_->DetachRoot(this);
  if (!self) return;
  if (parent != nullptr) {
    self->parent_ = parent;
    if (self->scene_ != parent->scene_) self->MoveToScene(*parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AttachRoot(std::move(self));
  }
  if (worldPositionStays) {
    Transform* p = transform_.parent();
    glm::vec3 parentScale = p != nullptr ? p->lossyScale() : glm::vec3(1);
    transform_.localPosition_ = p != nullptr ? p->InverseTransformPoint(worldPos) : worldPos;
    transform_.localRotation_ = p != nullptr ? glm::inverse(p->rotation()) * worldRot : worldRot;
    transform_.localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
  }
  transform_.MarkDirty();
  UpdateActiveInHierarchy(parent_ != nullptr ? parent_->activeInHierarchy_ : true);
}

}  // namespace engine
