// A list of operations configured in content ("when this happens, call that"): each entry names a
// component and one of its operations, or holds a function bound in code. Entries whose component has
// been destroyed are skipped.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

class BoundCallbacks {
 public:
  void Add(Component* target, std::string operation) { entries_.push_back({Ref<Component>(target), std::move(operation), {}}); }
  void Add(std::function<void()> function) { entries_.push_back({Ref<Component>(), {}, std::move(function)}); }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  void Invoke() const {
    // A callback may change this list; run over a copy.
    std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
      if (e.function) {
        e.function();
      } else if (Component* c = e.target.Get()) {
        if (!c->InvokeOperation(e.operation)) {
          Log::Warning("[BoundCallbacks] " + c->name() + " has no operation named " + e.operation);
        }
      }
    }
  }

 private:
  struct Entry {
    Ref<Component> target;
    std::string operation;
    std::function<void()> function;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
