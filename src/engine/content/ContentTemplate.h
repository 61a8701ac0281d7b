// An object template read from content: a tree of objects and components that the registry's types
// build on demand. The content reader keeps the tree as a flat list of objects; the first build turns it
// into a plan (objects in order, their headers converted, their component types found, their fields'
// values located), with the types registered by then; every build creates every object and component
// from the plan and reads the components' fields last, so that links may point anywhere in the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/content/TemplatePlan.h"
#include "engine/core/ObjectTemplate.h"

namespace engine::content {

class ContentDatabase;

class ContentTemplate final : public ObjectTemplate {
 public:
  ContentTemplate(std::string name, std::string file, ContentFile::Template read, const ContentDatabase& database);
  ~ContentTemplate() override;

  const std::string& name() const override { return name_; }
  const std::string& file() const { return file_; }
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive) const override;

  // Building with the error kept for the caller (Build logs it).
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error, int depth = 0) const;

 private:
  const TemplatePlan& GetPlan() const;
  // From the second build on, the fields that read the same in every build are read once (PreparedValue).
  void Prepare() const;

  std::string name_;
  std::string file_;
  mutable ContentFile::Template read_;  // until the first build makes the plan of it
  mutable bool planned_ = false;
  mutable TemplatePlan plan_;
  const ContentDatabase& database_;
  mutable int builds_ = 0;
  // Per declared field of each bound component, laid out as the plan's values: the value read once, or
  // null where it is read at each build.
  mutable std::vector<std::unique_ptr<PreparedValue>> prepared_;
  // The template each prefab instance of the plan was found to be (by object; null until found).
  mutable std::vector<const ContentTemplate*> prefabs_;
};

}  // namespace engine::content
