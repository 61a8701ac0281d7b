// What a field reader knows while content is read: the file and object path (for messages), the object
// tree being built (for links inside it) and the database (for links to templates and assets).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class ObjectTemplate;
class DataAsset;
}  // namespace engine

namespace engine::content {

class ContentDatabase;
struct TemplatePlan;

struct ReadContext {
  std::string file;
  std::string objectPath;
  // Or, while a template is built: object `planObject` of `plan`, whose path is made only for a message.
  const TemplatePlan* plan = nullptr;
  std::size_t planObject = 0;
  std::string field;
  GameObject* root = nullptr;
  const ContentDatabase* database = nullptr;
  std::string error;  // the first error met; reading stops there

  // The path of the object being read, as messages name it.
  std::string ObjectPath() const;

  bool Fail(const std::string& message) {
    if (error.empty()) {
      const std::string path = ObjectPath();
      error = file + ": " + (path.empty() ? std::string("<root>") : path);
      if (!field.empty()) error += ": field '" + field + "'";
      error += ": " + message;
    }
    return false;
  }

  GameObject* FindObject(const std::string& path) const;
  const ObjectTemplate* FindTemplate(const std::string& name) const;
  DataAsset* FindAsset(const std::string& name) const;
};

}  // namespace engine::content
