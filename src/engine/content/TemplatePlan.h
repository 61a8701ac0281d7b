// A template's tree as building uses it: a flat list of objects in creation order (depth first, parents
// before children), each with its header already converted, its components' types found and its place
// in the tree known, and the authored value of each declared field of its components. The content
// reader's list of a template's objects (ContentReader.h) becomes its plan at the first build;
// ContentTemplate builds from it. A fault found while reading the tree is kept with the place where
// building meets it, so that every build reports it there, after building what comes before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"

namespace engine::content {

struct TemplatePlan {
  struct Component {
    const TypeRegistry::Type* type = nullptr;
    // The component's authored object, kept only when its keys do not fit its type: it is then read
    // whole at each build, to fail there as it should. Null otherwise.
    nlohmann::json json;
    signed char enabled = -1;  // authored "enabled": -1 when absent
    bool bound = false;        // its fields' values found (at `firstValue` in values)
    std::uint32_t firstValue = 0;
  };
  struct Object {
    int parent = -1;  // index of the parent object; -1 for the template's root
    std::string name;  // empty: unnamed
    bool isPrefab = false;
    std::string prefab;  // built from that template
    bool hasTag = false;
    std::string tag;
    std::optional<bool> active;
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

  // How messages name object `index`: the root by its name, any other by the path of names from the
  // root's children down to it (what links write).
  std::string ObjectPath(std::size_t index) const {
    return objects[index].parent < 0 ? objects[index].name : PathBelowRoot(index);
  }
  // The path of `index` as its children's paths begin: empty for the root.
  std::string PathBelowRoot(std::size_t index) const {
    const int parent = objects[index].parent;
    if (parent < 0) return {};
    std::string above = PathBelowRoot(static_cast<std::size_t>(parent));
    return above.empty() ? objects[index].name : above + "/" + objects[index].name;
  }

  // The authored values of the bound components' fields, and for each declared field of each bound
  // component a pointer to its value in `valueStore` (null where the field is absent).
  std::vector<nlohmann::json> valueStore;
  std::vector<const nlohmann::json*> values;
  // The first fault of the tree: met on reaching object `faultAt` (after building it when it is a
  // prefab instance, whose own build may fail first), or none.
  std::string fault;
  std::size_t faultAt = 0;
  bool faultAfterPrefab = false;
};

}  // namespace engine::content
