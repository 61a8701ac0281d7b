// The enabled components of one type, for code that looks for them often (each frame, each second)
// and must not walk the scenes to do it: a search of the scenes visits every object and grows with the
// world. The components keep the list themselves, as the render registry's components do:
//
//   void OnEnable() override { engine::EnabledComponents<Offer>::Add(*this); }
//   void OnDisable() override { engine::EnabledComponents<Offer>::Remove(*this); }
//   ...
//   for (Offer* offer : engine::EnabledComponents<Offer>::Of(runtime)) ...
//
// One list per runtime (a system of it), in the order the components were enabled; a component leaves
// it when disabled, deactivated or destroyed, so the list never holds a dangling pointer.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class T>
class EnabledComponents {
 public:
  explicit EnabledComponents(Runtime& /*runtime*/) {}

  static void Add(T& component) {
    auto& list = component.runtime().template System<EnabledComponents<T>>().list_;
    if (std::find(list.begin(), list.end(), &component) == list.end()) list.push_back(&component);
  }
  static void Remove(T& component) {
    if (auto* self = component.runtime().template FindSystem<EnabledComponents<T>>()) std::erase(self->list_, &component);
  }
  // The enabled components of type T of the runtime's scenes (none before the first was enabled).
  static const std::vector<T*>& Of(Runtime& runtime) {
    static const std::vector<T*> kNone;
    auto* self = runtime.template FindSystem<EnabledComponents<T>>();
    return self != nullptr ? self->list_ : kNone;
  }

 private:
  std::vector<T*> list_;
};

}  // namespace engine
