// Base of the single scene components (the player, the loading screen, managers): `T::Instance()` finds
// the one component of type T in the loaded scenes on first use and keeps it. Derived classes that
// override OnDestroy or OnApplicationQuit call the base versions.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"

namespace pellora {

template <class T>
class SingletonMB : public engine::Component {
 public:
  // The instance, or none when no component of type T exists; callers test for it.
  static T* Instance() {
    if (T* found = instance.Get()) return found;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) return nullptr;
    std::vector<T*> all = runtime->FindObjectsOfType<T>(true);
    instance = all.empty() ? nullptr : all.front();
    if (all.size() > 1) {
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
  static inline bool isQuitting = false;
};

}  // namespace pellora
