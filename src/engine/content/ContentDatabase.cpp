/*
 * Loads JSON content into named templates and assets, keeping each file whole or not at all.
 * LoadFile and LoadText hand a text of their own to LoadOwnText, which has ReadContentText split
 * it into parts, checks names and asset types, registers templates and still empty assets, then
 * reads the assets' fields and takes everything back if one fails. Loading does not build
 * templates; ValidateTemplates does, so it belongs after the last file that a template may link
 * to.
 */
#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {

bool IsReservedKey(const std::string& key) {
  return key == "type" || key == "name" || key == "enabled" || key == "$comment";
}

namespace {
// Levels are counted below the file's own object, so 513 open containers still pass and the 514th
// is refused.
constexpr int kMaxNesting = 512;

// Logs the message even when the caller passed no `error`, and returns false so that a check can
// report and leave in one statement.
bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  Log::Error("[Content] " + message);
  return false;
}
}  // namespace

bool ContentDatabase::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot open the file");
  // Read in one piece into a string of the file's size: a world file is megabytes.
  std::string text;
  in.seekg(0, std::ios::end);
  // An empty file gives 0 and a failed seek -1; either way the text stays empty, which is refused
  // later.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    // Keeps what was really read, so a file that shrank since its size was taken leaves no zero
    // bytes at the end.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return Fail(error, path + ": cannot read the file");
  return LoadOwnText(text, path, error);
}

bool ContentDatabase::LoadText(const std::string& text, const std::string& fileName, std::string* error) {
  std::string own = text;
  return LoadOwnText(own, fileName, error);
}

// Works in two stages: until both lists are filled the database is untouched and a failure just
// returns; from then on a failure must undo what was registered.
bool ContentDatabase::LoadOwnText(std::string& text, const std::string& fileName, std::string* error) {
  // Copying and building a tree recurse once per level: a file nested deeper than any authored content
  // is refused before either runs out of stack.
  ContentFile file;
  ReadContentText(text, kMaxNesting, file);
  if (file.tooDeep) {
    return Fail(error, fileName + ": nests more than " + std::to_string(kMaxNesting) + " levels deep");
  }
  // Asked after tooDeep, because stopping at the limit also makes the file invalid and this
  // message would hide the cause.
  if (!file.valid) return Fail(error, fileName + ": not valid JSON");
  if (!file.isObject) return Fail(error, fileName + ": a content file must be a JSON object");
  if (!file.unknownSections.empty()) {
    // The smallest name, not the first in the file, so the message does not depend on the order of
    // sections.
    const std::string& first = *std::min_element(file.unknownSections.begin(), file.unknownSections.end());
    return Fail(error, fileName + ": unknown section '" + first + "'");
  }

  // Check names first, so that a bad file leaves the database as it was.
  std::vector<std::pair<std::string, ContentFile::Template*>> templates;
  std::vector<std::tuple<std::string, const TypeRegistry::Type*, const Json*>> assets;
  // Names taken within this file. The prefixes keep the kinds apart: a template and an asset may
  // both be called Wood, two assets may not.
  std::set<std::string> seen;
  if (file.templatesKind == ContentFile::Kind::Other) return Fail(error, fileName + ": 'templates' must be an array");
  for (ContentFile::Template& read : file.templates) {
    const ContentFile::Object& root = read.objects.front();
    if (!root.isObject || (root.present & ContentFile::kName) == 0 || !root.name.is_string()) {
      return Fail(error, fileName + ": every template needs a \"name\"");
    }
    std::string name = root.name.get<std::string>();
    if (templates_.count(name) != 0 || !seen.insert("t:" + name).second) {
      return Fail(error, fileName + ": " + name + ": a template of that name exists already");
    }
    templates.emplace_back(name, &read);
  }
  if (file.assetsKind == ContentFile::Kind::Other) return Fail(error, fileName + ": 'assets' must be an array");
  for (const Json& node : file.assets) {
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

  // Templates are registered before assets are read, so that assets may link them. Each becomes its
  // plan when it is first built (the types it names may be registered after the file is read).
  std::vector<std::string> addedTemplates;
  for (auto& [name, read] : templates) {
    templates_[name] = std::make_unique<ContentTemplate>(name, fileName, std::move(*read), *this);
    addedTemplates.push_back(name);
  }
  std::vector<std::string> addedAssets;
  // All of the file's assets exist by name before the fields of the first are read, so a link may
  // point to an asset further down.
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
      // Erasing by name hits only this file's entries, since each name was checked to be new.
      for (const auto& n : addedAssets) assets_.erase(n);
      for (const auto& n : addedTemplates) templates_.erase(n);
      return Fail(error, ctx.error);
    }
  }
  // Done last because these are plain pointers: an asset rolled back above would leave a dangling
  // one for AssetsOfType.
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
  // A directory is walked in no fixed order; sorting makes the asset order, and which of two
  // clashing files is blamed, repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // Stops at the first bad file; those loaded before it stay in the database.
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

// Goes in name order and stops at the first template that does not build, so one call reports one
// problem.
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
