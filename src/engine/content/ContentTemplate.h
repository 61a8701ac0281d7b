// An object template read from content: a JSON tree of objects and components that the registry's types
// build on demand. The first build reads the tree into a plan (objects in order, their headers converted,
// their component types found); every build then creates every object and component from the plan and
// reads the components' fields last, so that links may point anywhere in the tree.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectTemplate.h"

namespace engine::content {

class ContentDatabase;

class ContentTemplate final : public ObjectTemplate {
 public:
  ContentTemplate(std::string name, std::string file, nlohmann::json root, const ContentDatabase& database);
  ~ContentTemplate() override;

  const std::string& name() const override { return name_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& json() const { return root_; }
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive) const override;

  // Building with the error kept for the caller (Build logs it).
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error, int depth = 0) const;

  // The tree read once for building (see ContentTemplate.cpp).
  struct Plan;

 private:
  const Plan& GetPlan() const;

  std::string name_;
  std::string file_;
  nlohmann::json root_;
  const ContentDatabase& database_;
  mutable std::unique_ptr<Plan> plan_;  // made by the first build
};

}  // namespace engine::content
