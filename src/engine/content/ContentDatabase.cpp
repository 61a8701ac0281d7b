#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {

bool IsReservedKey(const std::string& key) {
  return key == "type" || key == "name" || key == "enabled" || key == "$comment";
}

namespace {
constexpr int kMaxNesting = 512;

bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  Log::Error("[Content] " + message);
  return false;
}
}  // namespace

bool ContentDatabase::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path, error);
}

bool ContentDatabase::LoadText(const std::string& text, const std::string& fileName, std::string* error) {
  // Copying and building a tree recurse once per level: a file nested deeper than any authored content
  // is refused before either runs out of stack.
  int deepest = 0;
  Json doc = Json::parse(
      text,
      [&deepest](int depth, Json::parse_event_t, Json&) {
        deepest = std::max(deepest, depth);
        return true;
      },
      false);
  if (doc.is_discarded()) return Fail(error, fileName + ": not valid JSON");
  if (deepest > kMaxNesting) {
    return Fail(error, fileName + ": nests more than " + std::to_string(kMaxNesting) + " levels deep");
  }
  if (!doc.is_object()) return Fail(error, fileName + ": a content file must be a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "templates" && it.key() != "assets" && it.key() != "$comment") {
      return Fail(error, fileName + ": unknown section '" + it.key() + "'");
    }
  }

  // Check names first, so that a bad file leaves the database as it was.
  std::vector<std::pair<std::string, const Json*>> templates;
  std::vector<std::tuple<std::string, const TypeRegistry::Type*, const Json*>> assets;
  std::set<std::string> seen;
  if (auto t = doc.find("templates"); t != doc.end()) {
    if (!t->is_array()) return Fail(error, fileName + ": 'templates' must be an array");
    for (const Json& node : *t) {
      if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        return Fail(error, fileName + ": every template needs a \"name\"");
      }
      std::string name = node["name"].get<std::string>();
      if (templates_.count(name) != 0 || !seen.insert("t:" + name).second) {
        return Fail(error, fileName + ": " + name + ": a template of that name exists already");
      }
      templates.emplace_back(name, &node);
    }
  }
  if (auto a = doc.find("assets"); a != doc.end()) {
    if (!a->is_array()) return Fail(error, fileName + ": 'assets' must be an array");
    for (const Json& node : *a) {
      if (!node.is_object() || !node.contains("name") || !node["name"].is_string() || !node.contains("type") ||
          !node["type"].is_string()) {
        return Fail(error, fileName + ": every asset needs a \"type\" and a \"name\"");
      }
      std::string name = node["name"].get<std::string>();
      const TypeRegistry::Type* type = registry_.FindAsset(node["type"].get<std::string>());
      if (type == nullptr) {
        return Fail(error, fileName + ": " + name + ": unknown asset type '" + node["type"].get<std::string>() + "'");
      }
      if (assets_.count(name) != 0 || !seen.insert("a:" + name).second) {
        return Fail(error, fileName + ": " + name + ": an asset of that name exists already");
      }
      assets.emplace_back(name, type, &node);
    }
  }

  // Templates are registered before assets are read, so that assets may link them.
  std::vector<std::string> addedTemplates;
  for (auto& [name, node] : templates) {
    templates_[name] = std::make_unique<ContentTemplate>(name, fileName, *node, *this);
    addedTemplates.push_back(name);
  }
  std::vector<std::string> addedAssets;
  for (auto& [name, type, node] : assets) {
    std::unique_ptr<Object> created = type->create();
    std::unique_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(created.release()));
    asset->SetName(name);
    assets_[name] = std::move(asset);
    addedAssets.push_back(name);
  }
  ReadContext ctx;
  ctx.file = fileName;
  ctx.database = this;
  for (auto& [name, type, node] : assets) {
    ctx.objectPath = name;
    if (!type->read(*node, *assets_[name], ctx)) {
      for (const auto& n : addedAssets) assets_.erase(n);
      for (const auto& n : addedTemplates) templates_.erase(n);
      return Fail(error, ctx.error);
    }
  }
  for (const auto& n : addedAssets) assetOrder_.push_back(assets_[n].get());
  return true;
}

bool ContentDatabase::LoadFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(error, folder + ": no such content folder");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (!LoadFile(file, error)) return false;
  }
  return true;
}

const ContentTemplate* ContentDatabase::FindTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

DataAsset* ContentDatabase::FindAsset(const std::string& name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

bool ContentDatabase::ValidateTemplates(Scene& scratch, std::string* error) const {
  for (const auto& [name, t] : templates_) {
    bool active = true;
    std::string why;
    GameObject* root = t->Build(scratch, nullptr, active, why, 0);
    if (root == nullptr) return Fail(error, why);
    scratch.runtime().DestroyImmediate(root);
  }
  return true;
}

}  // namespace engine::content
