// A template as read (ContentFile::Template) checked and turned into its build plan: the objects in the
// order the reader met them (depth first, parents before children), with the checks of building in
// building's order, so that the plan keeps the first fault where building meets it.
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentReader.h"
#include "engine/content/FieldReaders.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace engine::content {
namespace {

// Objects below objects, within one template: authored trees are a handful deep; a deeper one is refused
// before building it would run out of stack.
constexpr int kMaxObjectDepth = 64;

struct Compiler {
  const TypeRegistry& registry;
  TemplatePlan& plan;
  ReadContext ctx;
  // Where each bound component's values stand in valueStore (-1: absent), turned into pointers once
  // the store stops growing.
  std::vector<std::int32_t> valueIndex;

  bool Fault(const std::string& message, bool afterPrefab = false) {
    ctx.Fail(message);
    return ReaderFault(afterPrefab);
  }

  // A reader's own failure: it has formatted its message into ctx.
  bool ReaderFault(bool afterPrefab) {
    plan.fault = ctx.error;
    plan.faultAt = plan.objects.size() - 1;
    plan.faultAfterPrefab = afterPrefab;
    return false;
  }

  bool ReadVector(const ContentFile::Vector& v, const char* field, glm::vec3& out, bool afterPrefab) {
    if (v.converted) {
      out = v.value;
      return true;
    }
    ctx.field = field;
    if (!ReadValue(v.json, out, ctx)) return ReaderFault(afterPrefab);
    return true;
  }

  bool ReadHeader(ContentFile::Object& node, TemplatePlan::Object& object, bool afterPrefab) {
    if ((node.present & ContentFile::kActive) != 0) {
      ctx.field = "active";
      bool active = true;
      if (!ReadValue(node.active, active, ctx)) return ReaderFault(afterPrefab);
      object.active = active;
    }
    if ((node.present & ContentFile::kTag) != 0) {
      ctx.field = "tag";
      if (!ReadValue(node.tag, object.tag, ctx)) return ReaderFault(afterPrefab);
      object.hasTag = true;
    }
    if ((node.present & ContentFile::kLayer) != 0) {
      ctx.field = "layer";
      std::string layer;
      if (!ReadValue(node.layer, layer, ctx)) return ReaderFault(afterPrefab);
      const int index = registry.ResolveLayer(layer);
      if (index < 0) return Fault("unknown layer '" + layer + "'", afterPrefab);
      object.layer = index;
    }
    glm::vec3 v{0};
    if (node.position.present) {
      if (!ReadVector(node.position, "position", v, afterPrefab)) return false;
      object.position = v;
    }
    if (node.rotation.present) {
      if (!ReadVector(node.rotation, "rotation", v, afterPrefab)) return false;
      object.rotation = Transform::EulerToQuaternion(v);
    }
    if (node.scale.present) {
      if (!ReadVector(node.scale, "scale", v, afterPrefab)) return false;
      object.scale = v;
    }
    ctx.field.clear();
    return true;
  }

  // The value of the last member named `key`, or none.
  static Json* Member(ContentFile::Component& c, std::string_view key) {
    for (auto it = c.members.rbegin(); it != c.members.rend(); ++it) {
      if (it->first == key) return &it->second;
    }
    return nullptr;
  }

  // The component as one JSON object, as the JSON library would have read it.
  static Json Whole(ContentFile::Component& c) {
    Json json = Json::object();
    for (auto& [key, value] : c.members) json[key] = std::move(value);
    return json;
  }

  bool AddComponents(ContentFile::Object& node, TemplatePlan::Object& object) {
    object.firstComponent = static_cast<std::uint32_t>(plan.components.size());
    std::vector<const Json*> values;
    for (ContentFile::Component& c : node.componentList) {
      if (!c.isObject) return Fault("a component needs a \"type\" name");
      const Json* typeValue = Member(c, "type");
      if (typeValue == nullptr || !typeValue->is_string()) return Fault("a component needs a \"type\" name");
      const std::string& typeName = typeValue->get_ref<const std::string&>();
      const TypeRegistry::Type* type = registry.FindComponent(typeName);
      if (type == nullptr) return Fault("unknown component type '" + typeName + "'");
      TemplatePlan::Component component;
      component.type = type;
      if (const Json* enabled = Member(c, "enabled")) {
        // A component authored as disabled (its object is still inactive: no callbacks yet).
        ctx.field = "enabled";
        bool value = true;
        if (!ReadValue(*enabled, value, ctx)) return ReaderFault(false);
        ctx.field.clear();
        component.enabled = value ? 1 : 0;
      }
      // Where each field's value stands is found once, and the values taken into the plan; a component
      // whose keys do not fit its type keeps its JSON, read at each build to fail there as it should.
      values.assign(type->fieldCount, nullptr);
      if (type->bindMembers && type->readBound && type->bindMembers(c.members, values)) {
        component.bound = true;
        component.firstValue = static_cast<std::uint32_t>(valueIndex.size());
        for (const Json* value : values) {
          if (value == nullptr) {
            valueIndex.push_back(-1);
            continue;
          }
          valueIndex.push_back(static_cast<std::int32_t>(plan.valueStore.size()));
          plan.valueStore.push_back(std::move(*const_cast<Json*>(value)));
        }
      } else {
        component.json = Whole(c);
      }
      plan.components.push_back(std::move(component));
      ++object.componentCount;
    }
    return true;
  }

  // Adds object `index` of `read` to the plan; false at the first fault.
  bool Add(ContentFile::Template& read, std::size_t index) {
    ContentFile::Object& node = read.objects[index];
    plan.objects.emplace_back();
    TemplatePlan::Object& object = plan.objects.back();
    object.parent = node.parent;
    if (node.parent >= 0) ++plan.objects[static_cast<std::size_t>(node.parent)].childCount;
    // Faults of the object's own form are told at its parent (the root's children: at the root, "").
    auto atParent = [&] {
      ctx.plan = nullptr;
      ctx.objectPath = node.parent < 0 ? std::string() : plan.PathBelowRoot(static_cast<std::size_t>(node.parent));
    };
    if (!node.isObject) {
      atParent();
      return Fault("an object must be a JSON object");
    }
    if ((node.present & ContentFile::kName) != 0) {
      if (!node.name.is_string()) {
        atParent();
        return Fault("an object's name must be a string");
      }
      object.name = std::move(node.name.get_ref<std::string&>());
    }
    ctx.plan = &plan;
    ctx.planObject = index;
    if (node.depth >= kMaxObjectDepth) {
      atParent();
      return Fault("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    }

    if ((node.present & ContentFile::kPrefab) != 0) {
      if (!node.prefab.is_string()) return Fault("a prefab reference must be a template name");
      object.isPrefab = true;
      object.prefab = std::move(node.prefab.get_ref<std::string&>());
      // What follows is checked once the prefab is built (its own faults come first).
      if (node.components != ContentFile::Kind::Absent) return Fault("a prefab instance cannot add components", true);
      if (node.children != ContentFile::Kind::Absent) return Fault("a prefab instance cannot add children", true);
      return ReadHeader(node, object, true);
    }

    if (!ReadHeader(node, object, false)) return false;
    if (node.components == ContentFile::Kind::Other) return Fault("'components' must be an array");
    if (node.components == ContentFile::Kind::Array && !AddComponents(node, object)) return false;
    if (node.children == ContentFile::Kind::Other) return Fault("'children' must be an array");
    return true;
  }
};

}  // namespace

TemplatePlan CompileTemplate(ContentFile::Template& read, const TypeRegistry& registry, const std::string& file,
                             const ContentDatabase& database) {
  TemplatePlan plan;
  plan.objects.reserve(read.objects.size());
  Compiler compiler{registry, plan, {}, {}};
  compiler.ctx.file = file;
  compiler.ctx.database = &database;
  for (std::size_t i = 0; i < read.objects.size(); ++i) {
    if (!compiler.Add(read, i)) break;
  }
  plan.values.reserve(compiler.valueIndex.size());
  for (const std::int32_t at : compiler.valueIndex) {
    plan.values.push_back(at < 0 ? nullptr : &plan.valueStore[static_cast<std::size_t>(at)]);
  }
  read.objects.clear();
  read.objects.shrink_to_fit();
  return plan;
}

}  // namespace engine::content
