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
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/content/FieldSet.h"
#include "engine/core/Component.h"

namespace engine::content {

// Keys starting with these are the loader's own, not fields.
bool IsReservedKey(const std::string& key);

class TypeRegistry {
 public:
  struct Type {
    std::string name;
    std::function<std::unique_ptr<Object>()> create;
    std::function<bool(const Json&, Object&, ReadContext&)> read;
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
    Type type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    type.read = [fields, name](const Json& j, Object& object, ReadContext& ctx) {
      T& target = static_cast<T&>(object);
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsReservedKey(it.key())) continue;
        bool known = false;
        for (const auto& entry : fields->entries()) known = known || entry.name == it.key();
        if (!known) return ctx.Fail(name + " has no field '" + it.key() + "'");
      }
      for (const auto& entry : fields->entries()) {
        auto found = j.find(entry.name);
        if (found == j.end()) {
          if (entry.required) return ctx.Fail(name + " is missing its field '" + entry.name + "'");
          continue;
        }
        ctx.field = entry.name;
        bool ok = entry.read(*found, target, ctx);
        ctx.field.clear();
        if (!ok) return false;
      }
      return true;
    };
    return type;
  }

  std::function<int(const std::string&)> layerResolver_;
  std::map<std::string, Type> components_;
  std::map<std::string, Type> assets_;
};

}  // namespace engine::content
