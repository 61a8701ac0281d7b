// Base of the single scene components (the player, the loading screen, managers): `T::Instance()` is the
// one component of type T of the loaded scenes, kept once found. Every component of type T notes itself
// when it is built, so that the lookup never walks the scenes: it looks through the few of its own type
// that are still alive (a weak handle reads as none once its component is destroyed), which also makes an
// absent manager cheap to ask for every frame. Derived classes that override OnDestroy or
// OnApplicationQuit call the base versions.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

namespace pellora {

template <class T>
class SingletonMB : public engine::Component {
 public:
  SingletonMB() { built.emplace_back(static_cast<engine::Component*>(this)); }

  // The instance, or none when no component of type T exists; callers test for it.
  static T* Instance() {
    if (T* found = instance.Get()) return found;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) return nullptr;
    std::erase_if(built, [](const engine::Ref<engine::Component>& c) { return c.Get() == nullptr; });
    T* first = nullptr;
    std::size_t count = 0;
    for (const engine::Ref<engine::Component>& ref : built) {
      engine::Component* c = ref.Get();
      // As a search of the runtime would: its scenes only, none about to go.
      if (!c->attached() || c->destroyed() || &c->runtime() != runtime || c->gameObject().scene().unloading()) continue;
      if (first == nullptr) first = static_cast<T*>(c);
      ++count;
    }
    instance = first;
    if (count > 1) {
      engine::Log::Warning("There is more than one manager of this type in this scene : " +
                           engine::di::TypeName<T>());
    }
    return instance.Get();
  }

  static void SetActive(bool active) {
    if (T* found = Instance()) found->gameObject().SetActive(active);
  }

  static bool IsQuitting() { return isQuitting; }

 protected:
  virtual void OnReleaseSpecific() {}

  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    OnReleaseSpecific();
  }
  void OnApplicationQuit() override { isQuitting = true; }

 private:
  static inline engine::Ref<T> instance;
  // Every component of type T built and not yet destroyed, in the order they were built.
  static inline std::vector<engine::Ref<engine::Component>> built;
  static inline bool isQuitting = false;
};

}  // namespace pellora
