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

struct ReadContext {
  std::string file;
  std::string objectPath;
  std::string field;
  GameObject* root = nullptr;
  const ContentDatabase* database = nullptr;
  std::string error;  // the first error met; reading stops there

  bool Fail(const std::string& message) {
    if (error.empty()) {
      error = file + ": " + (objectPath.empty() ? std::string("<root>") : objectPath);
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
