// A list of operations configured in content ("when this happens, call that"): each entry names a
// component, or an object (the first of its components that knows the operation runs it), and one of its
// operations, or holds a function bound in code. Entries whose target has been destroyed are skipped.
// In content: [{"object": "Path/To/Object", "operation": "SetPowerupSpeed"}, ...].
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

class BoundCallbacks {
 public:
  void Add(Component* target, std::string operation) { entries_.push_back({Ref<Component>(target), std::move(operation), {}, {}}); }
  void Add(std::function<void()> function) { entries_.push_back({Ref<Component>(), {}, std::move(function), {}}); }
  void Add(GameObject* target, std::string operation) {
    entries_.push_back({Ref<Component>(), std::move(operation), {}, Ref<GameObject>(target)});
  }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  void Invoke() const {
    Run([](Component& c, const std::string& operation) { return c.InvokeOperation(operation); });
  }
  // Passes the restoring flag on to the operations that take it (Component::InvokeFlaggedOperation);
  // functions bound in code and operations without the flag run as by Invoke().
  void Invoke(bool isInitializing) const {
    Run([isInitializing](Component& c, const std::string& operation) {
      return c.InvokeFlaggedOperation(operation, isInitializing);
    });
  }

 private:
  template <class Call>
  void Run(Call call) const {
    // A callback may change this list; run over a copy.
    std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
      if (e.function) {
        e.function();
      } else if (Component* c = e.target.Get()) {
        if (!call(*c, e.operation)) {
          Log::Warning("[BoundCallbacks] " + c->name() + " has no operation named " + e.operation);
        }
      } else if (GameObject* o = e.object.Get()) {
        bool handled = false;
        for (const auto& component : o->components()) {
          if (call(*component, e.operation)) {
            handled = true;
            break;
          }
        }
        if (!handled) Log::Warning("[BoundCallbacks] " + o->name() + " has no operation named " + e.operation);
      }
    }
  }

  struct Entry {
    Ref<Component> target;
    std::string operation;
    std::function<void()> function;
    Ref<GameObject> object;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
