// The types that content may name: components (built on objects) and data assets. Each module registers
// its types once at start, with their authored fields:
//
//   registry.RegisterComponent<Tile>("TileHexa", [](FieldSet<Tile>& f) {
//     f.Field("m_UnlockAtStart", &Tile::m_UnlockAtStart);
//   });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/content/FieldSet.h"
#include "engine/core/Component.h"

namespace engine::content {

// Keys starting with these are the loader's own, not fields.
bool IsReservedKey(const std::string& key);

// One authored field of `target` read from `value` (absent: an error only when the field is required).
template <typename T, typename Entry>
bool ReadBoundField(const Entry& entry, const Json* value, T& target, const std::string& type, ReadContext& ctx) {
  if (value == nullptr) {
    if (entry.required) return ctx.Fail(type + " is missing its field '" + entry.name + "'");
    return true;
  }
  ctx.field = entry.name;
  const bool ok = entry.read(*value, target, ctx);
  ctx.field.clear();
  return ok;
}

class TypeRegistry {
 public:
  struct Type {
    std::string name;
    std::function<std::unique_ptr<Object>()> create;
    std::function<bool(const Json&, Object&, ReadContext&)> read;
    // Whether a component is of this type (or derives from it); empty for data assets.
    std::function<bool(const Component&)> is;
    // `read` in two steps, for a reader that reads the same JSON many times (a template's plan): `bind`
    // finds the authored value of each of the `fieldCount` declared fields (values sized to it; false,
    // with read's message, on an unknown field), `readBound` reads them into an object.
    std::size_t fieldCount = 0;
    std::function<bool(const Json&, std::vector<const Json*>&, ReadContext&)> bind;
    // `bind` for a component read as its list of members (the last of two equal keys counts); false,
    // without a message, on an unknown field.
    std::function<bool(const std::vector<std::pair<std::string, Json>>&, std::vector<const Json*>&)> bindMembers;
    std::function<bool(const Json* const*, Object&, ReadContext&)> readBound;
    // `readBound` for a template built again and again: `prepare` reads, once, each field whose value
    // is present and cannot depend on the tree (see FieldSet) into prepared[i], i in declaration order
    // (the others stay null); `readPrepared` assigns those and reads the rest, in the same order.
    std::function<void(const Json* const*, std::unique_ptr<PreparedValue>*, ReadContext&)> prepare;
    std::function<bool(const Json* const*, const std::unique_ptr<PreparedValue>*, Object&, ReadContext&)> readPrepared;
  };

  template <class T>
  void RegisterComponent(const std::string& name, std::function<void(FieldSet<T>&)> declare = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    components_[name] = MakeType<T>(name, std::move(declare));
  }
  template <class T>
  void RegisterAsset(const std::string& name, std::function<void(FieldSet<T>&)> declare = {}) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    assets_[name] = MakeType<T>(name, std::move(declare));
  }

  // Layers are authored by name; the physics module knows the names.
  void SetLayerResolver(std::function<int(const std::string&)> resolver) { layerResolver_ = std::move(resolver); }
  // The layer's number, or -1 for an unknown name.
  int ResolveLayer(const std::string& name) const {
    if (layerResolver_) return layerResolver_(name);
    return name == "Default" ? 0 : -1;
  }

  const Type* FindComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : &it->second;
  }
  const Type* FindAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : &it->second;
  }

 private:
  template <class T>
  static Type MakeType(const std::string& name, std::function<void(FieldSet<T>&)> declare) {
    auto fields = std::make_shared<FieldSet<T>>();
    if (declare) declare(*fields);
    // Each authored key is found among the declared fields through an index by name, once per key.
    // A name declared twice reads the same value into both fields.
    auto byName = std::make_shared<std::unordered_map<std::string, std::size_t>>();
    auto firstOfName = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t i = 0; i < fields->entries().size(); ++i) {
      firstOfName->push_back(byName->try_emplace(fields->entries()[i].name, i).first->second);
    }
    Type type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Component, T>) {
      type.is = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
    }
    // The authored value of each field, in the order the fields were declared (none where absent).
    auto bind = [fields, byName, name](const Json& j, const Json** values, ReadContext& ctx) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsReservedKey(it.key())) continue;
        auto found = byName->find(it.key());
        if (found == byName->end()) return ctx.Fail(name + " has no field '" + it.key() + "'");
        values[found->second] = &*it;
      }
      return true;
    };
    auto readBound = [fields, firstOfName, name](const Json* const* values, Object& object, ReadContext& ctx) {
      T& target = static_cast<T&>(object);
      const auto& entries = fields->entries();
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!ReadBoundField(entries[i], values[(*firstOfName)[i]], target, name, ctx)) return false;
      }
      return true;
    };
    type.prepare = [fields, firstOfName](const Json* const* values, std::unique_ptr<PreparedValue>* prepared,
                                         ReadContext& ctx) {
      const auto& entries = fields->entries();
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json* value = values[(*firstOfName)[i]];
        if (value == nullptr || !entries[i].prepare) continue;
        ctx.error.clear();
        prepared[i] = entries[i].prepare(*value, ctx);
      }
      ctx.error.clear();
    };
    type.readPrepared = [fields, firstOfName, name](const Json* const* values,
                                                    const std::unique_ptr<PreparedValue>* prepared, Object& object,
                                                    ReadContext& ctx) {
      T& target = static_cast<T&>(object);
      const auto& entries = fields->entries();
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (prepared[i] != nullptr) {
          prepared[i]->AssignTo(&target);
          continue;
        }
        if (!ReadBoundField(entries[i], values[(*firstOfName)[i]], target, name, ctx)) return false;
      }
      return true;
    };
    type.fieldCount = fields->entries().size();
    type.bind = [bind](const Json& j, std::vector<const Json*>& values, ReadContext& ctx) {
      values.assign(values.size(), nullptr);
      return bind(j, values.data(), ctx);
    };
    type.readBound = readBound;
    type.bindMembers = [byName](const std::vector<std::pair<std::string, Json>>& members,
                                std::vector<const Json*>& values) {
      values.assign(values.size(), nullptr);
      for (const auto& [key, value] : members) {
        if (IsReservedKey(key)) continue;
        auto found = byName->find(key);
        if (found == byName->end()) return false;
        values[found->second] = &value;
      }
      return true;
    };
    type.read = [bind, readBound, fields](const Json& j, Object& object, ReadContext& ctx) {
      // Small types (nearly all) keep the values on the stack.
      constexpr std::size_t kOnStack = 32;
      const Json* onStack[kOnStack] = {};
      std::vector<const Json*> onHeap;
      const Json** values = onStack;
      if (fields->entries().size() > kOnStack) {
        onHeap.assign(fields->entries().size(), nullptr);
        values = onHeap.data();
      }
      return bind(j, values, ctx) && readBound(values, object, ctx);
    };
    return type;
  }

  std::function<int(const std::string&)> layerResolver_;
  std::map<std::string, Type> components_;
  std::map<std::string, Type> assets_;
};

}  // namespace engine::content
