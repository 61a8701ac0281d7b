/*
 * Implements the container's binding, injection and teardown. Bindings are untyped pointers keyed
 * by contract type, and injection walks an object tree and hands this container to each component
 * that can receive it.
 */
#include "engine/di/Container.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::di {

// The demangler allocates its result with malloc, so the name is copied before the buffer is
// freed; on failure the raw type name is used.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

// Pops from the back because a vector does not promise this order itself, and a later service may
// still use an earlier one while being destroyed.
Container::~Container() {
  while (!owned_.empty()) owned_.pop_back();
}

void Container::Add(const std::type_info& type, void* instance) {
  // emplace leaves an existing entry untouched. Only this scope is checked, so a child may rebind
  // a type its parent has, and lookups from the child then find its own first.
  auto [it, inserted] = bindings_.emplace(std::type_index(type), instance);
  if (!inserted) throw CompositionError("Duplicate binding for " + TypeName(type));
}

void Container::InjectGameObject(GameObject& root) const {
  std::vector<Component*> components;
  root.GetComponentsInChildren(components, true);
  for (Component* component : components) {
    if (auto* injectable = ComponentCast<Injectable>(component)) injectable->Inject(*this);
  }
}

void Container::InjectScene(const Scene& scene) const {
  for (const auto& root : scene.roots()) InjectGameObject(*root);
}

GameObject* Container::Instantiate(const ObjectTemplate& objectTemplate, Scene& scene, GameObject* parent) const {
  return scene.Instantiate(objectTemplate, parent, [this](GameObject& root) { InjectGameObject(root); });
}

}  // namespace engine::di
