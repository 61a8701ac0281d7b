#include "engine/content/ContentTemplate.h"

#include <optional>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {

constexpr int kMaxPrefabDepth = 16;
// Objects below objects, within one template: authored trees are a handful deep; a deeper one is refused
// before building it would run out of stack.
constexpr int kMaxObjectDepth = 64;

// The template's tree read once into a flat list of objects in creation order (depth first, parents
// before children), each with its header already converted, its components' types found and its place
// in the tree known. Building walks the list; only the components' fields are read from the JSON each
// time (they may link objects of the tree being built). A fault that reading the tree finds is kept
// with the place where building meets it, so that a build reports the same first fault as before.
struct ContentTemplate::Plan {
  struct Component {
    const TypeRegistry::Type* type = nullptr;
    const Json* json = nullptr;  // the component's fields
    signed char enabled = -1;    // authored "enabled": -1 when absent
    bool bound = false;          // its fields' values found (at `firstValue` in values)
    std::uint32_t firstValue = 0;
  };
  struct Object {
    int parent = -1;  // index of the parent object; -1 for the template's root
    const std::string* name = nullptr;  // none: unnamed
    const std::string* prefab = nullptr;  // built from that template
    std::string objectPath;                // as messages name it
    std::optional<bool> active;
    const std::string* tag = nullptr;
    int layer = -1;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::uint32_t firstComponent = 0;
    std::uint32_t componentCount = 0;
    std::uint32_t childCount = 0;
  };
  std::vector<Object> objects;
  std::vector<Component> components;
  std::vector<const Json*> values;  // the authored value of each declared field of the bound components
  // The first fault of the tree: met on reaching object `faultAt` (after building it when it is a
  // prefab instance, whose own build may fail first), or none.
  std::string fault;
  std::size_t faultAt = 0;
  bool faultAfterPrefab = false;
};

namespace {

std::string Join(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "/" + name;
}

// Reads a template's tree into its plan, in the order and with the checks of building.
struct Compiler {
  const ContentDatabase& database;
  ContentTemplate::Plan& plan;
  ReadContext ctx;
  int objectDepth = 0;

  bool Fault(const std::string& message, bool afterPrefab = false) {
    ctx.Fail(message);
    plan.fault = ctx.error;
    plan.faultAt = plan.objects.size() - 1;
    plan.faultAfterPrefab = afterPrefab;
    return false;
  }

  // A reader's own failure: it has formatted its message into ctx.
  bool ReaderFault(bool afterPrefab) {
    plan.fault = ctx.error;
    plan.faultAt = plan.objects.size() - 1;
    plan.faultAfterPrefab = afterPrefab;
    return false;
  }

  bool ReadHeader(const Json& node, ContentTemplate::Plan::Object& object, bool afterPrefab) {
    if (auto it = node.find("active"); it != node.end()) {
      ctx.field = "active";
      bool active = true;
      if (!ReadValue(*it, active, ctx)) return ReaderFault(afterPrefab);
      object.active = active;
    }
    if (auto it = node.find("tag"); it != node.end()) {
      ctx.field = "tag";
      std::string tag;
      if (!ReadValue(*it, tag, ctx)) return ReaderFault(afterPrefab);
      object.tag = it->get_ptr<const std::string*>();
    }
    if (auto it = node.find("layer"); it != node.end()) {
      ctx.field = "layer";
      std::string layer;
      if (!ReadValue(*it, layer, ctx)) return ReaderFault(afterPrefab);
      const int index = database.registry().ResolveLayer(layer);
      if (index < 0) return Fault("unknown layer '" + layer + "'", afterPrefab);
      object.layer = index;
    }
    glm::vec3 v{0};
    if (auto it = node.find("position"); it != node.end()) {
      ctx.field = "position";
      if (!ReadValue(*it, v, ctx)) return ReaderFault(afterPrefab);
      object.position = v;
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      ctx.field = "rotation";
      glm::quat q{1, 0, 0, 0};
      if (!ReadValue(*it, q, ctx)) return ReaderFault(afterPrefab);
      object.rotation = q;
    }
    if (auto it = node.find("scale"); it != node.end()) {
      ctx.field = "scale";
      if (!ReadValue(*it, v, ctx)) return ReaderFault(afterPrefab);
      object.scale = v;
    }
    ctx.field.clear();
    return true;
  }

  // Adds the object of `node` and its subtree; false at the first fault.
  bool Add(const Json& node, int parent, const std::string& parentPath) {
    plan.objects.emplace_back();
    const std::size_t index = plan.objects.size() - 1;
    plan.objects[index].parent = parent;
    if (parent >= 0) ++plan.objects[static_cast<std::size_t>(parent)].childCount;
    if (!node.is_object()) {
      ctx.objectPath = parentPath;
      return Fault("an object must be a JSON object");
    }
    std::string name;
    if (auto it = node.find("name"); it != node.end()) {
      ctx.objectPath = parentPath;
      if (!it->is_string()) return Fault("an object's name must be a string");
      plan.objects[index].name = it->get_ptr<const std::string*>();
      name = *plan.objects[index].name;
    }
    const std::string path = parent < 0 ? std::string() : Join(parentPath, name);
    ctx.objectPath = parent < 0 ? name : path;
    plan.objects[index].objectPath = ctx.objectPath;
    if (objectDepth >= kMaxObjectDepth) {
      ctx.objectPath = parentPath;
      return Fault("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    }

    if (auto prefab = node.find("prefab"); prefab != node.end()) {
      if (!prefab->is_string()) return Fault("a prefab reference must be a template name");
      plan.objects[index].prefab = prefab->get_ptr<const std::string*>();
      // What follows is checked once the prefab is built (its own faults come first).
      for (const char* key : {"components", "children"}) {
        if (node.contains(key)) return Fault(std::string("a prefab instance cannot add ") + key, true);
      }
      return ReadHeader(node, plan.objects[index], true);
    }

    if (!ReadHeader(node, plan.objects[index], false)) return false;

    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) return Fault("'components' must be an array");
      plan.objects[index].firstComponent = static_cast<std::uint32_t>(plan.components.size());
      for (const Json& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          return Fault("a component needs a \"type\" name");
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeRegistry::Type* type = database.registry().FindComponent(typeName);
        if (type == nullptr) return Fault("unknown component type '" + typeName + "'");
        ContentTemplate::Plan::Component component;
        component.type = type;
        component.json = &c;
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
          // A component authored as disabled (its object is still inactive: no callbacks yet).
          ctx.field = "enabled";
          bool value = true;
          if (!ReadValue(*enabled, value, ctx)) return ReaderFault(false);
          ctx.field.clear();
          component.enabled = value ? 1 : 0;
        }
        // Where each field's value stands is found once; a component whose keys do not fit its type is
        // read from its JSON at each build, to fail there as it should.
        std::vector<const Json*> values(type->fieldCount, nullptr);
        ReadContext scratch;
        if (type->bind && type->readBound && type->bind(c, values, scratch)) {
          component.bound = true;
          component.firstValue = static_cast<std::uint32_t>(plan.values.size());
          plan.values.insert(plan.values.end(), values.begin(), values.end());
        }
        plan.components.push_back(component);
        ++plan.objects[index].componentCount;
      }
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      if (!kids->is_array()) return Fault("'children' must be an array");
      ++objectDepth;
      for (const Json& child : *kids) {
        if (!Add(child, static_cast<int>(index), path)) return false;
      }
      --objectDepth;
    }
    return true;
  }
};

struct PendingFields {
  const ContentTemplate::Plan::Component* plan;
  Component* component;
  const std::string* objectPath;
};

void ApplyHeader(const ContentTemplate::Plan::Object& o, GameObject& object) {
  if (o.tag != nullptr) object.SetTag(*o.tag);
  if (o.layer >= 0) object.SetLayer(o.layer);
  if (o.position) object.transform().SetLocalPosition(*o.position);
  if (o.rotation) object.transform().SetLocalRotation(*o.rotation);
  if (o.scale) object.transform().SetLocalScale(*o.scale);
}

}  // namespace

ContentTemplate::ContentTemplate(std::string name, std::string file, nlohmann::json root,
                                 const ContentDatabase& database)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)), database_(database) {}

ContentTemplate::~ContentTemplate() = default;

const ContentTemplate::Plan& ContentTemplate::GetPlan() const {
  if (plan_ == nullptr) {
    auto plan = std::make_unique<Plan>();
    Compiler compiler{database_, *plan, {}, 0};
    compiler.ctx.file = file_;
    compiler.ctx.database = &database_;
    compiler.Add(root_, -1, "");
    plan_ = std::move(plan);
  }
  return *plan_;
}

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive) const {
  std::string error;
  GameObject* root = Build(scene, parent, rootActive, error, 0);
  if (root == nullptr) Log::Error("[Content] Cannot build template '" + name_ + "': " + error);
  return root;
}

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error,
                                   int depth) const {
  const Plan& plan = GetPlan();
  ReadContext ctx;
  ctx.file = file_;
  ctx.database = &database_;
  std::vector<GameObject*> built(plan.objects.size(), nullptr);
  std::vector<PendingFields> pending;
  pending.reserve(plan.components.size());
  GameObject* root = nullptr;
  rootActive = true;

  auto fail = [&](const std::string& message) {
    error = message;
    if (root != nullptr) scene.runtime().DestroyImmediate(root);
    return nullptr;
  };

  // The root is built inactive (whatever `parent`'s activity) so that nothing awakes before the caller
  // has injected the tree.
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    const Plan::Object& o = plan.objects[i];
    const bool faultHere = !plan.fault.empty() && plan.faultAt == i;
    if (faultHere && !plan.faultAfterPrefab) return fail(plan.fault);
    GameObject* under = o.parent < 0 ? parent : built[static_cast<std::size_t>(o.parent)];
    GameObject* object = nullptr;
    bool active = o.active.value_or(true);

    if (o.prefab != nullptr) {
      ctx.objectPath = o.objectPath;
      const ContentTemplate* other = database_.FindTemplate(*o.prefab);
      if (other == nullptr) {
        ctx.Fail("dangling link: no template named '" + *o.prefab + "'");
        return fail(ctx.error);
      }
      if (depth + 1 > kMaxPrefabDepth) {
        ctx.Fail("templates nest too deeply (a template that contains itself?)");
        return fail(ctx.error);
      }
      std::string why;
      bool prefabActive = true;
      object = other->Build(scene, under, prefabActive, why, depth + 1);
      if (object == nullptr) {
        ctx.Fail("in template '" + other->name() + "': " + why);
        return fail(ctx.error);
      }
      if (o.parent < 0) root = object;
      if (o.name != nullptr && !o.name->empty()) object->SetName(*o.name);
      if (faultHere) return fail(plan.fault);
      ApplyHeader(o, *object);
      if (!o.active) active = prefabActive;
      if (o.parent >= 0) object->SetActive(active);
    } else {
      static const std::string kUnnamed;
      // Children are created with their authored activity: under the inactive root nothing wakes.
      object = scene.CreateGameObject(o.name != nullptr ? *o.name : kUnnamed, under, o.parent < 0 ? false : active);
      if (o.parent < 0) root = object;
      object->ReserveChildren(o.childCount);
      object->ReserveComponents(o.componentCount);
      ApplyHeader(o, *object);
      for (std::uint32_t c = 0; c < o.componentCount; ++c) {
        const Plan::Component& pc = plan.components[o.firstComponent + c];
        std::unique_ptr<Object> created = pc.type->create();
        auto* component = static_cast<Component*>(created.release());
        if (pc.enabled >= 0) component->SetEnabled(pc.enabled != 0);
        object->AttachComponent(std::unique_ptr<Component>(component));
        pending.push_back({&pc, component, &o.objectPath});
      }
    }
    if (o.parent < 0) rootActive = active;
    built[i] = object;
  }

  // Fields last, so that links may point anywhere in the tree.
  ctx.root = root;
  for (const PendingFields& p : pending) {
    ctx.objectPath = *p.objectPath;
    const bool read = p.plan->bound ? p.plan->type->readBound(plan.values.data() + p.plan->firstValue, *p.component, ctx)
                                    : p.plan->type->read(*p.plan->json, *p.component, ctx);
    if (!read) return fail(ctx.error);
  }
  return root;
}

}  // namespace engine::content
