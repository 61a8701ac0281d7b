/*
 * Turns authored JSON into rotations, links and call lists, and holds the lookups that links rely
 * on. The link readers share one pattern: the output is emptied first, null is accepted as unset,
 * and a path or name is then resolved through the ReadContext. Object paths are searched from the
 * root of the tree being built, templates and assets in the database. A lookup that finds nothing
 * returns null, and the reader that asked turns it into an error through ctx.Fail.
 */
#include "engine/content/FieldReaders.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/TemplatePlan.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace engine::content {

// The phrases carry their article because callers append them to a sentence, as in "expected a
// string, got an array".
const char* JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Goes through the three-number reader, so a wrong length or a non-number fails there and out
// keeps its old value.
bool ReadValue(const Json& j, glm::quat& out, ReadContext& ctx) {
  glm::vec3 euler{0};
  if (!ReadValue(j, euler, ctx)) return false;
  out = Transform::EulerToQuaternion(euler);
  return true;
}

namespace {
// The key is a parameter because component links may use another one. The checks run in this order
// because indexing a const JSON object needs the key to exist.
bool ReadObjectPath(const Json& j, const char* key, ReadContext& ctx, GameObject*& out) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) {
    return ctx.Fail(std::string("expected a link: {\"") + key + "\": \"path/of/object\"}");
  }
  const std::string path = j[key].get<std::string>();
  out = ctx.FindObject(path);
  if (out == nullptr) return ctx.Fail("dangling link: no object at '" + path + "'");
  return true;
}
}  // namespace

bool ReadValue(const Json& j, GameObject*& out, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  return ReadObjectPath(j, "object", ctx, out);
}

bool ReadValue(const Json& j, Transform*& out, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  GameObject* object = nullptr;
  if (!ReadObjectPath(j, "object", ctx, object)) return false;
  out = &object->transform();
  return true;
}

// Calls are added as they are read, so a failure midway leaves the earlier ones in out. The
// operation's name is only checked to be a non-empty string, not looked up on the object.
bool ReadValue(const Json& j, BoundCallbacks& out, ReadContext& ctx) {
  out.Clear();
  if (j.is_null()) return true;
  if (!j.is_array()) return ctx.Fail("expected a list of calls: [{\"object\": \"path\", \"operation\": \"Name\"}]");
  for (const Json& call : j) {
    GameObject* object = nullptr;
    if (!ReadObjectPath(call, "object", ctx, object)) return false;
    // ReadObjectPath has already established that the call is an object, so its members can be
    // asked for directly.
    if (!call.contains("operation") || !call["operation"].is_string() || call["operation"].get<std::string>().empty()) {
      return ctx.Fail("a call needs the name of its operation: {\"object\": \"path\", \"operation\": \"Name\"}");
    }
    out.Add(object, call["operation"].get<std::string>());
  }
  return true;
}

bool ReadValue(const Json& j, const ObjectTemplate*& out, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("template") || !j["template"].is_string()) {
    return ctx.Fail("expected a link to a template: {\"template\": \"name\"}");
  }
  const std::string name = j["template"].get<std::string>();
  out = ctx.FindTemplate(name);
  if (out == nullptr) return ctx.Fail("dangling link: no template named '" + name + "'");
  return true;
}

// With both keys present, "component" wins. Anything that is not an object falls to "object", and
// ReadObjectPath then reports it. typeName is left as it was when the link has no "type".
bool ReadComponentLink(const Json& j, ReadContext& ctx, GameObject*& object, std::string& typeName) {
  const char* key = j.is_object() && j.contains("component") ? "component" : "object";
  if (!ReadObjectPath(j, key, ctx, object)) return false;
  if (j.contains("type")) {
    if (!j["type"].is_string()) return ctx.Fail("a component link's type must be a string");
    typeName = j["type"].get<std::string>();
  }
  return true;
}

std::function<bool(const Component&)> LinkedTypeTest(const std::string& typeName, const ReadContext& ctx) {
  // A name that is not a registered component type (a base such as "ResourceAnimation", or a field read
  // without a database) narrows nothing: the field's own type picks the component.
  const TypeRegistry::Type* type =
      ctx.database != nullptr ? ctx.database->registry().FindComponent(typeName) : nullptr;
  // An empty function converts to false, which is how the component link reader tells that there
  // is no test to apply.
  return type != nullptr ? type->is : std::function<bool(const Component&)>();
}

// With a plan set, the path is worked out from planObject and the objectPath string is ignored, so
// a build must keep planObject current before anything can fail.
std::string ReadContext::ObjectPath() const { return plan != nullptr ? plan->ObjectPath(planObject) : objectPath; }

// Until the build sets root, no path resolves, not even the empty one. Afterwards both an empty
// path and "." mean the root itself.
GameObject* ReadContext::FindObject(const std::string& path) const {
  if (root == nullptr) return nullptr;
  if (path.empty() || path == ".") return root;
  Transform* found = root->transform().Find(path);
  return found != nullptr ? &found->gameObject() : nullptr;
}

// Without a database no name is found, so a template link other than null fails as dangling.
const ObjectTemplate* ReadContext::FindTemplate(const std::string& name) const {
  return database != nullptr ? database->FindTemplate(name) : nullptr;
}

DataAsset* ReadContext::FindAsset(const std::string& name) const {
  return database != nullptr ? database->FindAsset(name) : nullptr;
}

}  // namespace engine::content
