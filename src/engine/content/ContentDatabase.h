// The loaded content: object templates and data assets by name, read from JSON files.
//
// A content file is one JSON object with optional "templates" (object trees) and "assets" (data assets):
//   {"templates": [{"name": "Tree", "layer": "Interactable", "position": [0, 0, 0],
//                   "components": [{"type": "Resource", "m_Hits": 3, "m_Visual": {"object": "Model"}},
//                                  {"type": "BoxCollider", "enabled": false}],
//                   "children": [{"name": "Model"}, {"prefab": "Leaves", "name": "Top"}]}],
//    "assets": [{"type": "CurrencySO", "name": "Wood", "m_Color": [0.5, 0.3, 0.1, 1]}]}
// Links: {"object": "A/B"} (a path of names from the template's root; "" is the root),
// {"component": "A/B", "type": "Name"}, {"template": "Name"}, {"asset": "Name"}; null is an unset link.
// Malformed content fails with one message naming the file and the object path, and nothing of that
// file is kept.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentTemplate.h"
#include "engine/content/DataAsset.h"
#include "engine/content/TypeRegistry.h"

namespace engine::content {

class ContentDatabase {
 public:
  explicit ContentDatabase(const TypeRegistry& registry) : registry_(registry) {}

  bool LoadFile(const std::string& path, std::string* error = nullptr);
  bool LoadText(const std::string& text, const std::string& fileName, std::string* error = nullptr);
  // Every .json file under the folder, in path order.
  bool LoadFolder(const std::string& folder, std::string* error = nullptr);

  const ContentTemplate* FindTemplate(const std::string& name) const;
  DataAsset* FindAsset(const std::string& name) const;
  template <class T>
  T* FindAsset(const std::string& name) const {
    return dynamic_cast<T*>(FindAsset(name));
  }
  template <class T>
  std::vector<T*> AssetsOfType() const {
    std::vector<T*> out;
    for (const auto& asset : assetOrder_) {
      if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
    }
    return out;
  }

  // Builds every template into `scratch` (inactive, never awoken) and destroys it again, so that bad
  // fields and links are found at load time rather than in play.
  bool ValidateTemplates(Scene& scratch, std::string* error = nullptr) const;

  const TypeRegistry& registry() const { return registry_; }

 private:
  // LoadText on a text of its own, which the reading overwrites.
  bool LoadOwnText(std::string& text, const std::string& fileName, std::string* error);

  const TypeRegistry& registry_;
  std::map<std::string, std::unique_ptr<ContentTemplate>> templates_;
  std::map<std::string, std::unique_ptr<DataAsset>> assets_;
  std::vector<DataAsset*> assetOrder_;
};

}  // namespace engine::content
