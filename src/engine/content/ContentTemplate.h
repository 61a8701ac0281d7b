// An object template read from content: a JSON tree of objects and components that the registry's types
// build on demand. Building first creates every object and component, then reads the fields, so that
// links may point anywhere in the tree.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectTemplate.h"

namespace engine::content {

class ContentDatabase;

class ContentTemplate final : public ObjectTemplate {
 public:
  ContentTemplate(std::string name, std::string file, nlohmann::json root, const ContentDatabase& database)
      : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)), database_(database) {}

  const std::string& name() const override { return name_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& json() const { return root_; }
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive) const override;

  // Building with the error kept for the caller (Build logs it).
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error, int depth = 0) const;

 private:
  std::string name_;
  std::string file_;
  nlohmann::json root_;
  const ContentDatabase& database_;
};

}  // namespace engine::content
