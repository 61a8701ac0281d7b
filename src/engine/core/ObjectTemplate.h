// Something that can build an object tree on demand: a content template loaded from JSON, or a function in
// code. Scene::Instantiate builds the tree inactive, lets the caller inject it, then activates it, so that
// every component is complete before its Awake.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;
class Scene;

class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  virtual const std::string& name() const = 0;
  // Builds the tree under `parent` (none: a scene root) with its root inactive, and returns the root, or
  // none on failure (after logging why). `rootActive` receives the root's authored active flag.
  virtual GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive) const = 0;
};

// A template written in code: the function fills the (inactive) root that it is given.
class FunctionTemplate final : public ObjectTemplate {
 public:
  FunctionTemplate(std::string name, std::function<void(GameObject&)> fill)
      : name_(std::move(name)), fill_(std::move(fill)) {}
  const std::string& name() const override { return name_; }
  GameObject* Build(Scene& scene, GameObject* parent, bool& rootActive) const override;

 private:
  std::string name_;
  std::function<void(GameObject&)> fill_;
};

}  // namespace engine
