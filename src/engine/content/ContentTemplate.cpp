#include "engine/content/ContentTemplate.h"

#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {
namespace {

constexpr int kMaxPrefabDepth = 16;
// Objects below objects, within one template: authored trees are a handful deep; a deeper one is refused
// before building it would run out of stack.
constexpr int kMaxObjectDepth = 64;

struct PendingFields {
  const Json* json;
  Component* component;
  const TypeRegistry::Type* type;
  std::string objectPath;
};

struct Builder {
  const ContentTemplate& self;
  const ContentDatabase& database;
  Scene& scene;
  int depth;
  ReadContext ctx;
  std::vector<PendingFields> pending;
  int objectDepth = 0;  // of the object being created, below the template's root

  static std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
  }

  bool ReadTransform(const Json& node, GameObject& object) {
    glm::vec3 v{0};
    if (auto it = node.find("position"); it != node.end()) {
      ctx.field = "position";
      if (!ReadValue(*it, v, ctx)) return false;
      object.transform().SetLocalPosition(v);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      ctx.field = "rotation";
      glm::quat q{1, 0, 0, 0};
      if (!ReadValue(*it, q, ctx)) return false;
      object.transform().SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
      ctx.field = "scale";
      if (!ReadValue(*it, v, ctx)) return false;
      object.transform().SetLocalScale(v);
    }
    ctx.field.clear();
    return true;
  }

  bool ReadHeader(const Json& node, GameObject& object, bool& active) {
    if (auto it = node.find("active"); it != node.end()) {
      ctx.field = "active";
      if (!ReadValue(*it, active, ctx)) return false;
    }
    if (auto it = node.find("tag"); it != node.end()) {
      ctx.field = "tag";
      std::string tag;
      if (!ReadValue(*it, tag, ctx)) return false;
      object.SetTag(tag);
    }
    if (auto it = node.find("layer"); it != node.end()) {
      ctx.field = "layer";
      std::string layer;
      if (!ReadValue(*it, layer, ctx)) return false;
      int index = database.registry().ResolveLayer(layer);
      if (index < 0) return ctx.Fail("unknown layer '" + layer + "'");
      object.SetLayer(index);
    }
    ctx.field.clear();
    return ReadTransform(node, object);
  }

  // Creates the object of `node` (and its subtree) under `parent`; fields are read later.
  GameObject* Create(const Json& node, GameObject* parent, const std::string& parentPath, bool& active) {
    if (!node.is_object()) {
      ctx.objectPath = parentPath;
      ctx.Fail("an object must be a JSON object");
      return nullptr;
    }
    std::string name;
    if (auto it = node.find("name"); it != node.end()) {
      ctx.objectPath = parentPath;
      if (!it->is_string()) {
        ctx.Fail("an object's name must be a string");
        return nullptr;
      }
      name = it->get<std::string>();
    }
    const std::string path = parent == nullptr ? std::string() : Join(parentPath, name);
    ctx.objectPath = parent == nullptr ? name : path;
    if (objectDepth >= kMaxObjectDepth) {
      ctx.objectPath = parentPath;
      ctx.Fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
      return nullptr;
    }

    GameObject* object = nullptr;
    active = true;
    if (auto prefab = node.find("prefab"); prefab != node.end()) {
      if (!prefab->is_string()) {
        ctx.Fail("a prefab reference must be a template name");
        return nullptr;
      }
      const ContentTemplate* other = database.FindTemplate(prefab->get<std::string>());
      if (other == nullptr) {
        ctx.Fail("dangling link: no template named '" + prefab->get<std::string>() + "'");
        return nullptr;
      }
      if (depth + 1 > kMaxPrefabDepth) {
        ctx.Fail("templates nest too deeply (a template that contains itself?)");
        return nullptr;
      }
      std::string error;
      object = other->Build(scene, parent, active, error, depth + 1);
      if (object == nullptr) {
        ctx.Fail("in template '" + other->name() + "': " + error);
        return nullptr;
      }
      if (parent == nullptr) ctx.root = object;
      if (!name.empty()) object->SetName(name);
      for (const char* key : {"components", "children"}) {
        if (node.contains(key)) {
          ctx.Fail(std::string("a prefab instance cannot add ") + key);
          return nullptr;
        }
      }
      if (!ReadHeader(node, *object, active)) return nullptr;
      if (parent != nullptr) object->SetActive(active);
      return object;
    }

    object = scene.CreateGameObject(name, parent, false);
    if (parent == nullptr) ctx.root = object;
    if (!ReadHeader(node, *object, active)) return object;

    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) {
        ctx.Fail("'components' must be an array");
        return object;
      }
      for (const Json& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.Fail("a component needs a \"type\" name");
          return object;
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeRegistry::Type* type = database.registry().FindComponent(typeName);
        if (type == nullptr) {
          ctx.Fail("unknown component type '" + typeName + "'");
          return object;
        }
        std::unique_ptr<Object> created = type->create();
        if (dynamic_cast<Component*>(created.get()) == nullptr) {
          ctx.Fail("type '" + typeName + "' is not a component");
          return object;
        }
        auto* component = static_cast<Component*>(created.release());
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
          // A component authored as disabled (its object is still inactive: no callbacks yet).
          ctx.field = "enabled";
          bool value = true;
          if (!ReadValue(*enabled, value, ctx)) {
            delete component;
            return object;
          }
          ctx.field.clear();
          component->SetEnabled(value);
        }
        object->AttachComponent(std::unique_ptr<Component>(component));
        pending.push_back({&c, component, type, ctx.objectPath});
      }
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      if (!kids->is_array()) {
        ctx.Fail("'children' must be an array");
        return object;
      }
      ++objectDepth;
      for (const Json& child : *kids) {
        bool childActive = true;
        GameObject* built = Create(child, object, path, childActive);
        if (!ctx.error.empty()) {
          --objectDepth;
          return object;
        }
        built->SetActive(childActive);
      }
      --objectDepth;
    }
    // Children may be inactive while the root stays inactive until the caller activates it.
    if (parent != nullptr) object->SetActive(active);
    return object;
  }

  bool ReadFields() {
    for (const PendingFields& p : pending) {
      ctx.objectPath = p.objectPath;
      if (!p.type->read(*p.json, *p.component, ctx)) return false;
    }
    return true;
  }
};

}  // namespace

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive) const {
  std::string error;
  GameObject* root = Build(scene, parent, rootActive, error, 0);
  if (root == nullptr) Log::Error("[Content] Cannot build template '" + name_ + "': " + error);
  return root;
}

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error,
                                   int depth) const {
  Builder builder{*this, database_, scene, depth, {}, {}, 0};
  builder.ctx.file = file_;
  builder.ctx.database = &database_;
  // The root is built inactive (detached from `parent`'s activity) so that nothing awakes before the
  // caller has injected the tree.
  GameObject* root = builder.Create(root_, nullptr, "", rootActive);
  if (root != nullptr && builder.ctx.error.empty()) builder.ReadFields();
  if (!builder.ctx.error.empty()) {
    error = builder.ctx.error;
    if (root != nullptr) scene.runtime().DestroyImmediate(root);
    return nullptr;
  }
  if (parent != nullptr) root->transform().SetParent(&parent->transform(), false);
  return root;
}

}  // namespace engine::content
